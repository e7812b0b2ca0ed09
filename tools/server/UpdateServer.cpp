/*
 * Serves a packed folder over HTTP: a configuration reply that says what a client has to fetch,
 * and the files themselves. The constructor sets up the routes, binds the port and lets httplib
 * listen on a thread of its own. For each configuration request AnswerConfig reads the version and
 * the lists anew and compares them through DescribeUpdate and ListDifferences; file requests go
 * through Locate to SendFile. Handlers may run at the same time on httplib's threads, which works
 * without a lock because the members they read are set before listening starts.
 */
#include "server/UpdateServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "core/ClientInfo.h"
#include "core/Hashes.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAddress = "127.0.0.1";
constexpr size_t kPieceSize = 256 * 1024;
constexpr int kRangeNotSatisfiable = 416;
constexpr int kNotFound = 404;

/// The file below `folder` that a request names; none for any other place.
std::optional<fs::path> Locate(const fs::path& folder, const std::string& path) {
    // Dropping the root matters, since joining an absolute path would replace `folder`.
    // Normalizing folds inner ".." parts and leaves those that lead out in front: "a/../b" becomes
    // "b", but "a/../../b" becomes "../b" and is turned down below.
    const fs::path relative = fs::path(path).relative_path().lexically_normal();
    std::error_code error;
    if (relative.empty() || *relative.begin() == ".." || !fs::is_regular_file(folder / relative, error)) {
        return std::nullopt;
    }
    return folder / relative;
}

// A file that is not there and one that cannot be read both end in a DataError, so AnswerConfig
// has one kind of failure to catch.
Bytes Read(const fs::path& folder, const std::string& path) {
    const auto file = Locate(folder, path);
    auto content = file ? ReadFile(*file) : std::nullopt;
    if (!content) throw DataError(fmt::format("{} has no {}", folder.string(), path));
    return std::move(*content);
}

int ReadVersion(const fs::path& folder) {
    const auto version = ParseInt(AsText(Read(folder, "version/version.txt")));
    if (!version) throw DataError("version/version.txt holds no number");
    return *version;
}

/// A full package gets all that changed since its version. A small one gets what the game cannot start without; it
/// leaves out what it has, and fetches bundles when it needs them.
Json ListDifferences(const Json& files, const httplib::Request& request) {
    const bool isFull = ParseInt(request.get_param_value("level")) == ClientInfo::kFullPackageLevel;
    // A version that does not parse counts as 0, so a full package then gets each entry with a
    // version above 0.
    const int clientVersion = ParseInt(request.get_param_value("local_res_version")).value_or(0);
    Json::Members list;
    int64_t size = 0;
    for (const auto& [path, entry] : files.AsObject()) {
        // With a local version of 5, a full package skips the entries up to version 5 and gets
        // those from 6 on. For a small one only the path counts, not the version.
        if (isFull ? entry["version"].AsInt() <= clientVersion : path.starts_with("/assetbundle/")) continue;
        list.emplace_back(path, entry).second.Set("priority", 0);
        size += entry["size"].AsInt64();
    }
    return Json::Members{{"list", std::move(list)}, {"size", size}, {"file_type", 0}};
}

// The hashes and sizes are taken from the bytes as they are on disk, not from JSON written anew,
// so they fit what "/res" sends for the same files. Only the remote list is compared with the
// client's version. An `os_type` without lists makes Read throw.
Json DescribeUpdate(const fs::path& folder, const httplib::Request& request) {
    const std::string lists = "version/remote/" + request.get_param_value("os_type");
    const Bytes remote = Read(folder, lists + "_remote_file.json");
    const Bytes remain = Read(folder, lists + "_remain_file.json");
    return Json::Members{{"status", 0},
                         {"zip_mode", 0},
                         {"diff_file_list", ListDifferences(Json::Parse(AsText(remote)), request)},
                         {"remote_file_md5", Hashes::MD5Buffer(remote)},
                         {"remote_file_size", remote.size()},
                         {"remain_file_md5", Hashes::MD5Buffer(remain)},
                         {"remain_file_size", remain.size()}};
}

void SendFile(const fs::path& path, const httplib::Request& request, httplib::Response& response) {
    const size_t size = fs::file_size(path);
    // An open end is -1, so the larger number is the one to check. For a file of 100 bytes, "0-99"
    // gives 99 and passes, "50-" gives 50 and passes, and "100-" gives 100 and is refused. The
    // offsets are signed and the size is not, hence std::cmp_greater_equal.
    if (std::ranges::any_of(request.ranges, [&](const auto& range) {
            return std::cmp_greater_equal(std::max(range.first, range.second), size);
        })) {
        response.status = kRangeNotSatisfiable;
        return;
    }
    if (size == 0) return response.set_content("", "application/octet-stream");

    // Shared with the provider, which httplib calls after this function has returned. Each
    // response opens its own stream, so that parallel requests do not move each other's position.
    const auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    const auto provide = [file](size_t offset, size_t length, httplib::DataSink& sink) {
        // A piece may be shorter than asked for, as httplib calls again for the rest: 600 KiB go
        // out as 256, 256 and 88 KiB.
        std::string piece(std::min(length, kPieceSize), '\0');
        file->seekg(static_cast<std::streamoff>(offset));
        // A read that comes up short, as when the file has shrunk since its size was taken, gives
        // false, which breaks the response off.
        return file->read(piece.data(), std::ssize(piece)) && sink.write(piece.data(), piece.size());
    };
    response.set_content_provider(size, "application/octet-stream", provide);
}

/// Sends the file that the route's first group names.
httplib::Server::Handler FilesOf(const fs::path& folder, const std::string& ending = "") {
    // Captures copies, since the handler outlives the arguments of FilesOf.
    return [=](const httplib::Request& request, httplib::Response& response) {
        if (const auto file = Locate(folder, request.matches[1].str() + ending))
            return SendFile(*file, request, response);
        response.status = kNotFound;
    };
}

}  // namespace

class UpdateServer::Impl {
public:
    Impl(fs::path folder, int port, std::string gameFields, const fs::path& webFolder)
        : mFolder(std::move(folder)), mGameFields(std::move(gameFields)) {
        // The number is dropped here. The call makes a folder without a usable version fail at the
        // start instead of at the first request.
        ReadVersion(mFolder);
        mServer.Get("/config", [this](const auto& request, auto& response) { AnswerConfig(request, response); });
        // The "/+" takes up repeated slashes, so "/res//version/version.txt" still names
        // "version/version.txt".
        mServer.Get("/res/+(.+)", FilesOf(mFolder));
        if (!webFolder.empty()) {
            // The client puts the time into the version file's name, to get past caches.
            mServer.Get(R"(/web/+(version/remote/\w+_remote_file_v2)_res_md5_\d+\.json)", FilesOf(webFolder, ".json"));
            // Must come after the version file's route: httplib takes the first pattern that
            // matches, and this one matches those names too. There,
            // "x_remote_file_v2_res_md5_123.json" is answered with "x_remote_file_v2.json".
            mServer.Get("/web/+(.+)", FilesOf(webFolder));
        }
        mServer.Get("/records", [](const auto&, auto& response) { response.set_content("ok", "text/plain"); });
        mServer.set_tcp_nodelay(true);
        // Idle connections hold up the stop for this long.
        mServer.set_keep_alive_timeout(1);
        // The library's default would share the port with a server that is already there.
        mServer.set_socket_options([](socket_t socket) {
            // Still lets a restarted server bind while old connections to the port linger in
            // TIME_WAIT.
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });

        // Binding is a step of its own, so that a failure can be thrown from here, and the port
        // that the system chose is known before mRoot is put together.
        const int bound = port == 0                              ? mServer.bind_to_any_port(kAddress)
                          : mServer.bind_to_port(kAddress, port) ? port
                                                                 : -1;
        if (bound < 0) throw std::runtime_error(fmt::format("cannot listen on port {}", port));
        mRoot = fmt::format("http://{}:{}", kAddress, bound);
        mThread = std::jthread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running()) std::this_thread::yield();
    }

    // This ends listen_after_bind. mThread is the last member and so is joined before mServer and
    // the texts that the handlers read are destroyed.
    ~Impl() { mServer.stop(); }

    const std::string& GetRoot() const { return mRoot; }

private:
    // A DataError does not become an HTTP error. The reply keeps status 1, and the script is empty
    // or filled depending on whether the version or a list failed.
    void AnswerConfig(const httplib::Request& request, httplib::Response& response) const {
        Json json = Json::Members{{"status", 1}};
        std::string script;
        try {
            // Doubled braces are fmt's way to write single ones. Without game fields the table
            // ends in a comma, which Lua allows.
            script = fmt::format(R"(MobileTable = {{ res_root = "{}/res", remote_version = {}, {} }})", mRoot,
                                 ReadVersion(mFolder), mGameFields);
            json = DescribeUpdate(mFolder, request);
        } catch (const DataError& failure) {
            fmt::print(stderr, "{}\n", failure.what());
        }
        response.set_content(fmt::format("brisova_json_start:{}brisova_json_end\nbrisova_lua_start:{}brisova_lua_end\n",
                                         json.ToText(), script),
                             "text/plain; charset=utf-8");
    }

    fs::path mFolder;
    std::string mGameFields;
    std::string mRoot;
    httplib::Server mServer;
    std::jthread mThread;
};

UpdateServer::UpdateServer(fs::path folder, int port, std::string gameFields, const fs::path& webFolder)
    : mImpl(std::make_unique<Impl>(std::move(folder), port, std::move(gameFields), webFolder)) {}

UpdateServer::~UpdateServer() = default;

std::string UpdateServer::GetConfigUrl() const {
    return mImpl->GetRoot() + "/config";
}

}  // namespace ferro
