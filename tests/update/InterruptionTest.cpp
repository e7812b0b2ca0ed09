/*
 * Runs one program in two roles: the test, and a client process that it starts, kills and starts
 * again over the same folders. The test hands the client its folders and server address through an
 * environment variable, which SetUpTestSuite looks for. After a kill the test opens the records
 * itself to check what a loader would get, then closes them before the next client starts.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <random>

#include "core/ClientInfo.h"
#include "support/Frames.h"
#include "update/UpdateRun.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Its presence makes this program the client under test: package, writable area and server, a line each.
constexpr const char* kClientVariable = "FERRO_UPDATING_CLIENT";

/// Kills a real client again and again while it updates. The parameter says whether the server sends packs.
class InterruptionTest : public UpdateRun, public testing::WithParamInterface<bool> {
public:
    // In the test's own process the variable is absent and this returns at once. In a client it
    // never returns: the update runs here, before any test body, and the process ends with 0 only
    // for a finished update.
    static void SetUpTestSuite() {
        const char* orders = std::getenv(kClientVariable);
        if (!orders) return;
        const auto lines = Split(orders, '\n');
        Application::Options.packagePath = lines[0];
        Application::Options.writablePath = lines[1];
        WebGL_Confing::Init();
        ClientInfo::ConfigUrl = lines[2];
        SetHost({{"network", "wifi"}});
        ResService::GetInstance().BCheckMd5 = true;

        const UpdateControllerEx& update = UpdateControllerEx::GetInstance();
        StartUpdate();
        const bool ended = RunUntil([&] {
            TickUpdate(0);
            return update.IsUpdateFinish() || update.IsUpdateError();
        });
        // _exit runs no destructors, so the service has to be shut down by hand first.
        ResService::GetInstance().OnDestroy();
        _exit(ended && update.IsUpdateFinish() ? 0 : 1);
    }

protected:
    pid_t StartClient() const {
        std::string orders = fmt::format("{}={}\n{}\n{}", kClientVariable, folders.package.Path(),
                                         folders.writable.Path(), server.Url("/config"));
        std::string program = fs::read_symlink("/proc/self/exe");
        std::string filter = "--gtest_filter=*InterruptionTest*";
        // The filter leads the new process to this suite's SetUpTestSuite. Its environment holds
        // the orders and nothing inherited.
        char* arguments[] = {program.data(), filter.data(), nullptr};
        char* environment[] = {orders.data(), nullptr};
        pid_t client = 0;
        if (posix_spawn(&client, program.c_str(), nullptr, nullptr, arguments, environment) != 0) {
            throw std::runtime_error("cannot start the client");
        }
        return client;
    }

    // Directories count too. The client changes the tree during the walk, so an error ends the
    // count early instead of throwing.
    int CountFiles() const {
        int count = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator entry(folders.writable.Path(), error), end; !error && entry != end;
             entry.increment(error)) {
            ++count;
        }
        return count;
    }

    /// Lets a client run until it has made `files` more files and `delay` has passed. Returns its wait status.
    int RunClient(int files, std::chrono::microseconds delay) const {
        const int target = CountFiles() + files;
        const pid_t client = StartClient();
        int status = 0;
        while (CountFiles() < target) {
            if (waitpid(client, &status, WNOHANG) == client) return status;
            std::this_thread::sleep_for(500us);
        }
        std::this_thread::sleep_for(delay);
        // A client that has already ended stays unreaped until the waitpid below, so its process
        // id cannot have passed to another process, and its own exit status is what comes back.
        kill(client, SIGKILL);
        waitpid(client, &status, 0);
        return status;
    }
};

TEST_P(InterruptionTest, KilledAtRandomMomentsItNeverLoadsHalfAFileAndEndsWithAllOfThem) {
    Resources shipped, files;
    std::array<Resources, 3> packs;
    // Even files are shipped in an old version and odd ones come only from the server. File 100
    // has 11 MiB, the others little over 20,000 bytes, so kills can also fall within one long
    // download.
    for (unsigned i = 0; i < 450; ++i) {
        const std::string path = fmt::format("/res/{}/{}", i % 7, i);
        if (i % 2 == 0) shipped[path] = {"old", 5};
        packs[i % packs.size()][path] = files[path] = {Noise(i == 100 ? 11 << 20 : 20'000 + i, i), 7};
    }
    Release release{.files = files};
    for (size_t i = 0; GetParam() && i < packs.size(); ++i)
        release.packs[fmt::format("/{}.zip", i)] = {Pack(packs[i]), 7};
    Announce(release);
    Install(shipped);
    service.CloseAllDB();
    // Without this folder the first client has to create its records anew.
    fs::remove_all(folders.writable / "pack");

    const unsigned seed = std::random_device()();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 random(seed);
    int kills = 0;
    while (true) {
        // The first kills fall into the making of the database.
        const int status = RunClient(kills < 2 ? 3 : 5 + random() % 80, 1us * (random() % 5000));
        // Any end other than the kill means that the client finished by itself, which must be with
        // success.
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            ASSERT_EQ(status, 0);
            break;
        }
        if (++kills <= 2) continue;

        service.Reset();
        // Until version 7 is recorded, a file may be new or still as before: /res/2/100 may load
        // as "old" and /res/3/101 as "missing". Afterwards only the new content will do.
        const bool isCommitted = service.GetGlobalVersion() == 7;
        for (const auto& [path, file] : files) {
            const std::string loaded = Load(path);
            ASSERT_TRUE(loaded == file.content ||
                        (!isCommitted && loaded == (shipped.contains(path) ? "old" : "missing")))
                << path;
        }
        service.CloseAllDB();
    }

    // The first two kills skip the checks above, so a third is needed for them to have run at all.
    EXPECT_GE(kills, 3);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 7);
    for (const auto& [path, file] : files) {
        ASSERT_TRUE(Load(path) == file.content) << path;
        EXPECT_FALSE(folders.writable.Has(path.substr(1) + ".incoming"));
    }
}

INSTANTIATE_TEST_SUITE_P(Server, InterruptionTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Packs" : "Files"; });

}  // namespace
}  // namespace ferro
