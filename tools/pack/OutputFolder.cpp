#include "OutputFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/Hashes.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

// Hidden, so that packing this folder again does not take it in.
constexpr const char* kRecordName = ".ferro-pack.json";
constexpr std::string_view kWhatToDo = "move it away or pack into another folder";

[[noreturn]] void Refuse(const fs::path& file, std::string_view reason) {
    throw DataError(fmt::format("{}: {}; {}", file.string(), reason, kWhatToDo));
}

[[noreturn]] void SystemFailure(std::string_view what, const fs::path& folder) {
    throw std::system_error(errno, std::generic_category(), fmt::format("cannot {} {}", what, folder.string()));
}

/// The parts of a resource path, or none for a path that names anything but a place below the folder.
std::optional<std::vector<std::string_view>> PartsOf(std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    const std::vector<std::string_view> parts = Split(path.substr(1), '/');
    for (const std::string_view part : parts) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
    }
    return parts;
}

/// The system would read such a name otherwise than it stands: cut at a NUL, or broken across lines.
bool HoldsControlCharacters(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

/// The file that a path names, if it is a regular file below the folder, reached through no link.
std::optional<fs::path> OwnFile(const fs::path& folder, std::string_view path) {
    const auto parts = PartsOf(path);
    if (!parts) return std::nullopt;
    fs::path file = folder;
    for (size_t i = 0; i < parts->size(); ++i) {
        file /= (*parts)[i];
        std::error_code failure;
        const fs::file_status status = fs::symlink_status(file, failure);
        if (i + 1 < parts->size() ? !fs::is_directory(status) : !fs::is_regular_file(status)) return std::nullopt;
    }
    return file;
}

/// Removes the file, and then each of the `depth - 1` folders on its way that it leaves empty.
void Remove(const fs::path& file, size_t depth) {
    fs::remove(file);
    fs::path way = file.parent_path();
    for (size_t i = 1; i < depth && fs::is_empty(way); ++i, way = way.parent_path()) fs::remove(way);
}

/// The path as one line shows it.
std::string Printable(std::string_view path) {
    std::string shown;
    for (const char c : path) {
        shown += HoldsControlCharacters({&c, 1}) ? fmt::format("\\x{:02x}", static_cast<unsigned char>(c))
                                                 : std::string(1, c);
    }
    return shown;
}

}  // namespace

OutputFolder::OutputFolder(fs::path folder, std::string kind, bool keepsEarlier)
    : mFolder(folder.lexically_normal()), mKind(std::move(kind)), mKeepsEarlier(keepsEarlier) {
    // A trailing separator would leave an empty last part.
    if (!mFolder.has_filename()) mFolder = mFolder.parent_path();
    // A folder that is not there yet holds nothing to check; it is made, and held, only when there is something to
    // write, so that a refused run leaves no trace.
    std::error_code failure;
    if (fs::is_directory(mFolder, failure)) Lock();
}

OutputFolder::~OutputFolder() {
    if (mLock >= 0) close(mLock);
}

void OutputFolder::Lock() {
    mLock = open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mLock < 0) SystemFailure("open", mFolder);
    if (flock(mLock, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK) SystemFailure("lock", mFolder);
    EngineLog::Warning("ferro-pack: {} is in use by another run; waiting until it is done", mFolder.string());
    while (flock(mLock, LOCK_EX) != 0) {
        if (errno != EINTR) SystemFailure("lock", mFolder);
    }
}

void OutputFolder::ReadRecord() {
    mRecord.clear();
    const fs::path file = mFolder / kRecordName;
    const std::optional<Bytes> content = ReadFile(file);
    if (!content) return;
    try {
        const Json written = Json::Parse(AsText(*content));
        if (!written.IsObject()) throw DataError("it holds no object");
        for (const auto& [kind, entries] : written.AsObject()) {
            Files& files = mRecord[kind];
            // Older records hold the names alone.
            const auto add = [&](const std::string& path, Written entry) {
                if (HoldsControlCharacters(path)) throw DataError("it names a file with a control character");
                files[path] = std::move(entry);
            };
            if (entries.IsArray()) {
                for (const Json& path : entries.AsArray()) add(path.AsString(), {});
            } else if (entries.IsObject()) {
                for (const auto& [path, entry] : entries.AsObject()) {
                    const Json& size = entry["size"];
                    const Json& md5 = entry["md5"];
                    const bool whole = size.IsInteger() && size.AsInt64() >= 0 && md5.IsString();
                    add(path, whole ? Written{static_cast<uintmax_t>(size.AsInt64()), md5.AsString()} : Written{});
                }
            } else {
                throw DataError(fmt::format("the files of \"{}\" are neither a list nor an object", kind));
            }
        }
    } catch (const DataError& failure) {
        throw DataError(fmt::format("{}: {}", file.string(), failure.what()));
    }
}

void OutputFolder::WriteRecord() const {
    Json::Members kinds;
    for (const auto& [kind, files] : mRecord) {
        Json::Members entries;
        for (const auto& [path, written] : files) {
            Json::Members entry;
            if (written.size) entry = {{"size", static_cast<int64_t>(*written.size)}, {"md5", written.md5}};
            entries.emplace_back(path, std::move(entry));
        }
        kinds.emplace_back(kind, std::move(entries));
    }
    ReplaceFile(mFolder / kRecordName, ToBytes(Json(std::move(kinds)).ToText(1)));
}

bool OutputFolder::IsNamed(const std::string& path) const {
    return std::ranges::any_of(mRecord, [&](const auto& kind) { return kind.second.contains(path); });
}

void OutputFolder::Plan(const Outputs& outputs) {
    mRemoved.clear();
    mLeft.clear();
    if (mKeepsEarlier) return;
    const Files earlier = std::exchange(mRecord[mKind], {});
    for (const auto& [path, written] : earlier) {
        // Written again, or another kind of run counts on it.
        if (outputs.contains(path) || IsNamed(path)) continue;
        const std::optional<fs::path> file = OwnFile(mFolder, path);
        if (!file) continue;
        std::error_code failure;
        const bool unchanged = written.size && fs::file_size(*file, failure) == *written.size && !failure &&
                               Hashes::MD5Buffer(ReadFile(*file).value_or(Bytes())) == written.md5;
        (unchanged ? mRemoved : mLeft).insert(path);
    }
    mRecord[mKind] = earlier;
}

bool OutputFolder::WillBeGone(const fs::path& file, const std::string& path) const {
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(file, failure);
    if (fs::is_regular_file(status)) return mRemoved.contains(path);
    if (!fs::is_directory(status) || fs::is_empty(file, failure)) return false;
    for (const fs::directory_entry& child : fs::directory_iterator(file, failure)) {
        if (!WillBeGone(child.path(), path + "/" + child.path().filename().string())) return false;
    }
    return !failure;
}

void OutputFolder::CheckPath(const std::string& path) const {
    const auto parts = PartsOf(path);
    fs::path file = mFolder;
    std::string way;
    for (size_t i = 0; i < parts->size(); ++i) {
        file /= (*parts)[i];
        way += "/" + std::string((*parts)[i]);
        const bool isLast = i + 1 == parts->size();
        std::error_code failure;
        const fs::file_status status = fs::symlink_status(file, failure);
        if (!fs::exists(status)) return;
        if (fs::is_symlink(status)) Refuse(file, "ferro-pack writes nothing through a link, nor over one");
        if (!isLast && fs::is_directory(status)) continue;
        if (WillBeGone(file, way)) return;
        if (!isLast) Refuse(file, "a folder of the output would take its place");
        if (fs::is_directory(status)) Refuse(file, "a file of the output would take this folder's place");
        if (!IsNamed(path)) Refuse(file, "ferro-pack did not write this file and does not replace it");
    }
}

void OutputFolder::Check(const Outputs& outputs) {
    for (const auto& [path, content] : outputs) {
        // Such a name would make the record unreadable.
        if (HoldsControlCharacters(path)) {
            throw DataError(fmt::format("{}: its name holds a control character", Printable(path)));
        }
        if (!PartsOf(path)) throw DataError(fmt::format("{}: no file below {} has this name", path, mFolder.string()));
    }
    if (mLock < 0) return;
    ReadRecord();
    Plan(outputs);
    for (const auto& [path, content] : outputs) CheckPath(path);
}

void OutputFolder::Write(const Outputs& outputs) {
    Check(outputs);
    if (mLock < 0) {
        fs::create_directories(mFolder);
        Lock();
        // Another run may have come first.
        Check(outputs);
    }

    Files& files = mRecord[mKind];
    Files next = mKeepsEarlier ? files : Files();
    for (const std::string& path : mRemoved) next[path] = files.at(path);
    for (const auto& [path, content] : outputs) next[path] = {content.size(), Hashes::MD5Buffer(content)};
    files = std::move(next);
    // Until the run is over the record names both, so that a run cut short leaves nothing behind unnamed.
    WriteRecord();
    for (const std::string& path : mRemoved) {
        Remove(mFolder / path.substr(1), PartsOf(path)->size());
        files.erase(path);
    }
    for (const auto& [path, content] : outputs) ReplaceFile(mFolder / path.substr(1), content);
    WriteRecord();

    if (!mLeft.empty()) {
        std::vector<std::string> files;
        for (const std::string& path : mLeft) files.push_back((mFolder / path.substr(1)).string());
        EngineLog::Warning(
            "ferro-pack: left in place, since they changed after ferro-pack wrote them or the record "
            "does not say what it wrote: {}",
            fmt::join(files, ", "));
    }
}

void WriteOutputs(const Outputs& outputs, const fs::path& folder, const std::string& kind) {
    OutputFolder(folder, kind).Write(outputs);
}

}  // namespace ferro
