/*
 * Tests the packer from two sides: by calling Pack in the test's own process, where a refusal is a
 * DataError, and by running the program `ferro-pack`, where it is an exit status and a printed
 * line. A test writes a source tree into the fixture's temporary folder, packs it, and reads back
 * the output, the lists or the record `.ferro-pack.json`. Tests of refusals compare a Snapshot of
 * the folder from before the run with one from after it. Helpers stop, limit or hold up the
 * program at a chosen moment, for what can only go wrong during a run.
 */
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "assets/shaders/ShaderEXConfig.h"
#include "core/Hashes.h"
#include "pack/Packer.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/content/BundleManifest.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/engine/scene/Template.h"
#include "support/Bundles.h"
#include "support/ChildProcess.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "writers/GltfWriter.h"

namespace ferro {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The source tree that many tests share. A folder whose name ends in `.ferro3d`, `.set` or `.pak`
// is packed into one file of that name, so the three files below `story.ferro3d` come out as one
// bundle. `misc.v2` has a dot in its name too, and must stay a folder.
const TestFiles kGame = {
    {"assetbundle/android/story.ferro3d/a.txt", "first"},
    {"assetbundle/android/story.ferro3d/later/z.txt", "last"},
    {"assetbundle/android/story.ferro3d/bundle.json", R"({"order": ["later/z.txt"]})"},
    {"assetbundle/android/all.set/index.manifest.json", R"({"story.ferro3d": []})"},
    {"scriptspak/android/game.pak/lua_source/main.lua", "return 1"},
    {"misc.v2/notes.lua", "-- copied"},
    {"misc.v2/.hidden", ""},
    {"version/version.txt", "7\n"},
};

// Holds the temporary folder and the ways to run the program in it. GoogleTest makes a new fixture
// for each test, so no test sees another's files, and the paths `source` and `out` can be used
// again and again.
class PackerTest : public testing::Test {
protected:
    // Adds `files` to the folder `source` without emptying it first: a second call leaves the
    // earlier files there, and replaces those of the same path. A test that wants fewer files
    // removes the folder before the call. Some tests call this only for the files, others only for
    // the options.
    PackOptions Options(const TestFiles& files, std::string_view output) {
        for (const auto& [path, content] : files) folder.Write("source/" + path, content);
        PackOptions options;
        options.source = folder / "source";
        options.output = folder / output;
        return options;
    }

    // The path counts from the temporary folder, not from the output folder.
    Json ReadJson(std::string_view path) { return Json::Parse(folder.Read(path)); }

    /// Runs the program, and returns its status and what it printed.
    static std::pair<int, std::string> Run(std::vector<std::string> arguments) {
        // The end is awaited before the output is asked for, so the text is all that the program
        // printed.
        ChildProcess pack("ferro-pack", std::move(arguments));
        const int status = pack.AwaitExit();
        return {status, pack.Output()};
    }

    /// Runs the program, and calls `act` with it and its id at the first event of `mask` in the folder `watched` for
    /// an entry whose name begins with `prefix`: while it reads a file, or just after it made one. Returns as Run does.
    static std::pair<int, std::string> RunActingAt(std::vector<std::string> arguments, const std::string& watched,
                                                   uint32_t mask, std::string_view prefix,
                                                   const std::function<void(ChildProcess&, pid_t)>& act) {
        // The watch stands before the program starts, so an event at the very beginning of the run
        // is not missed.
        const int events = inotify_init1(IN_CLOEXEC);
        EXPECT_GE(inotify_add_watch(events, watched.c_str(), mask), 0) << watched;
        ChildProcess pack("ferro-pack", std::move(arguments));
        // The one child of this thread.
        pid_t id = 0;
        // The kernel lists here the ids of the children that this thread started, separated by
        // blanks, and the first is read. A child still left from before could be taken for the
        // program.
        std::ifstream(fmt::format("/proc/self/task/{}/children", gettid())) >> id;
        bool seen = false;
        // The buffer is read as inotify_event records, so it needs their alignment, which a plain
        // char array does not promise.
        alignas(inotify_event) char buffer[4096];
        // Each wait lasts up to 30 seconds. The loop ends at the first event that fits, or when a
        // whole wait passes without any event, as when the program has ended.
        for (pollfd wanted{.fd = events, .events = POLLIN}; !seen && poll(&wanted, 1, 30'000) > 0;) {
            const ssize_t length = read(events, buffer, sizeof buffer);
            // One read can bring several events. After a failed read `length` is -1, so this loop
            // is not entered and the outer one polls again.
            for (ssize_t at = 0; at < length && !seen;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // `len` is 0 for an event of the watched folder itself, which carries no name to
                // compare.
                seen = event->len > 0 && std::string_view(event->name).starts_with(prefix);
                // The name is padded, and `len` counts the padding, so header and `len` together
                // lead to the next event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        close(events);
        EXPECT_TRUE(seen) << prefix;
        // Without the event `act` is not called, but the run is still awaited and its result
        // returned.
        if (seen) act(pack, id);
        const int status = pack.AwaitExit();
        return {status, pack.Output()};
    }

    /// Writes `text` to the file at `path`; for a child between fork and exec, so plain calls only.
    static bool WriteOnce(const char* path, const std::string& text) {
        const int file = open(path, O_WRONLY | O_CLOEXEC);
        if (file < 0) return false;
        // The kernel takes an id map in a single write, so a partial one counts as a failure and
        // is not continued.
        const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(file);
        return written;
    }

    /// Gives the calling child a view of the mounts of its own, which goes with it. A user who may not mount folders
    /// gets it inside a user namespace of its own, in which it stands for itself, so that the files it makes are its
    /// own. For a child between fork and exec: `users` and `groups` are the maps, made beforehand.
    static bool EnterOwnMounts(const std::string& users, const std::string& groups) {
        // A mount namespace alone needs the right to mount, and is tried first. Only where that is
        // refused does the child ask for a user namespace along with it.
        if (unshare(CLONE_NEWNS) != 0) {
            // The order matters: for a user without privileges the kernel accepts a group map only
            // once setgroups has been denied. The maps must be in place before anything is
            // mounted, since they decide who the child is.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteOnce("/proc/self/setgroups", "deny") ||
                !WriteOnce("/proc/self/uid_map", users) || !WriteOnce("/proc/self/gid_map", groups)) {
                return false;
            }
        }
        // Takes every mount out of its sharing group, down from the root. Otherwise the new
        // namespace could pass the bind mount on to the one that the tests run in.
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    /// Runs the program as Run does, with the folder `bound` mounted at `at` as well, for it alone. None where no
    /// view of the mounts of its own could be made for it.
    static std::optional<std::pair<int, std::string>> RunWithBindMount(const std::string& bound, const std::string& at,
                                                                       std::vector<std::string> arguments) {
        // Differs from the 0, 1 and 2 that the tests expect of the program and from the 127 of a
        // failed exec, so that the parent can tell a missing mount from a result.
        constexpr int kCannotMount = 99;
        // The kernel reads the three numbers as the id inside, the id outside and how many follow
        // on: for user 1000 the text is `0 1000 1`, which makes user 0 inside the same as user
        // 1000 outside.
        const std::string users = fmt::format("0 {} 1", getuid());
        const std::string groups = fmt::format("0 {} 1", getgid());
        std::string program = BuildPath("bin/ferro-pack");
        // The argument list is built before the fork, because the child of a process with threads
        // must not allocate. Its pointers lead into `program` and `arguments`, which may not
        // change from here to the exec.
        std::vector<char*> words = {program.data()};
        for (std::string& argument : arguments) words.push_back(argument.data());
        words.push_back(nullptr);
        int ends[2];
        // Both ends close at the exec. The copies that dup2 makes do not carry the flag, so the
        // program keeps its standard output and error, and no further end of the pipe.
        if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
        const pid_t id = fork();
        if (id == 0) {
            // The mount goes with the process's own view of the mounts, whatever becomes of it.
            if (!EnterOwnMounts(users, groups) || mount(bound.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                // _exit skips the exit handlers and the stream buffers that the child has copied
                // from the test process, which would otherwise be run and flushed twice.
                _exit(kCannotMount);
            }
            dup2(ends[1], STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            execv(program.c_str(), words.data());
            // Reached only when execv has failed, since it does not return otherwise.
            _exit(127);
        }
        // While the parent kept its own writing end open, the loop below would not see the end of
        // the output.
        close(ends[1]);
        if (id < 0) {
            close(ends[0]);
            return std::nullopt;
        }
        std::string output;
        char piece[4096];
        // Zero means that the last writer has closed the pipe. An interrupted read is tried again,
        // and any other error ends the loop.
        for (ssize_t count; (count = read(ends[0], piece, sizeof piece)) != 0;) {
            if (count > 0) output.append(piece, count);
            if (count < 0 && errno != EINTR) break;
        }
        close(ends[0]);
        int status = 0;
        // Waits only after the pipe has been read to its end. The other way round, a program that
        // prints more than the pipe holds would block, and so would this call.
        waitpid(id, &status, 0);
        // A program that a signal ended is reported as none as well, like one that could not
        // mount.
        if (!WIFEXITED(status) || WEXITSTATUS(status) == kCannotMount) return std::nullopt;
        return std::pair{WEXITSTATUS(status), output};
    }

    /// Runs the program, and calls `act` while it waits to open the file `held`, which it opens once `act` returns.
    /// Returns as Run does, with whether `act` was called.
    static std::tuple<int, std::string, bool> RunActingAtOpen(std::vector<std::string> arguments,
                                                              const std::string& held,
                                                              const std::function<void()>& act) {
        // The holder of a lease on the file hears by this signal that another process opens it, which the kernel
        // holds until the lease is given up. It stays blocked, so that it is only ever waited for.
        const int told = SIGRTMIN + 1;
        sigset_t wanted;
        sigset_t before;
        // The signal is blocked before the lease is taken, so it stays pending until sigtimedwait
        // asks for it. Arriving unblocked, it would end the test process.
        sigemptyset(&wanted);
        sigaddset(&wanted, told);
        pthread_sigmask(SIG_BLOCK, &wanted, &before);
        // A write lease is broken by an open for reading too. It is granted only while nobody else
        // has the file open, so it must be taken before the program starts.
        const int file = open(held.c_str(), O_RDWR | O_CLOEXEC);
        // F_SETSIG comes before the lease, so that a break is told by the chosen signal and not by
        // the SIGIO that is the default.
        const bool leased = file >= 0 && fcntl(file, F_SETSIG, told) == 0 && fcntl(file, F_SETLEASE, F_WRLCK) == 0;
        EXPECT_TRUE(leased) << held << ": " << std::strerror(errno);
        ChildProcess pack("ferro-pack", std::move(arguments));
        const timespec wait{.tv_sec = 30};
        // Returns as soon as the program opens the file, or after 30 seconds, when `opening` stays
        // false and `act` is left out.
        const bool opening = leased && sigtimedwait(&wanted, nullptr, &wait) == told;
        if (opening) act();
        // Closing gives up the lease, which lets the program's open go on. It must come after
        // `act` and before the program's end is awaited: until then the program stands still in
        // that open.
        if (file >= 0) close(file);
        const timespec none{};
        while (sigtimedwait(&wanted, nullptr, &none) == told) continue;
        // By now no such signal is pending, since the loop above has taken any that were left. One
        // that was pending as the mask is put back could be delivered at once and end the process.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        const int status = pack.AwaitExit();
        return {status, pack.Output(), opening};
    }

    /// Runs the program as Run does, where no file that it writes may grow beyond `limit` bytes.
    static std::pair<int, std::string> RunWritingAtMost(std::vector<std::string> arguments, rlim_t limit) {
        // The limits are set on the test process and inherited by the program as it starts. They
        // are put back straight after, because the test writes files of its own.
        rlimit size{};
        rlimit core{};
        getrlimit(RLIMIT_FSIZE, &size);
        getrlimit(RLIMIT_CORE, &core);
        // The program takes both on. One that the limit ends leaves no core behind.
        const rlimit limited{limit, size.rlim_max};
        // Only the soft limits are lowered. The hard ones keep their values, since a process
        // without privileges could not raise them again.
        const rlimit noCore{0, core.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
        setrlimit(RLIMIT_CORE, &noCore);
        ChildProcess pack("ferro-pack", std::move(arguments));
        // The running program keeps the limits that it started with, so putting the old ones back
        // here does not touch it.
        setrlimit(RLIMIT_FSIZE, &size);
        setrlimit(RLIMIT_CORE, &core);
        const int status = pack.AwaitExit();
        return {status, pack.Output()};
    }

    /// Stops the program and returns once it is stopped, true then; false where it has ended first. A file that it
    /// writes as it stops has been written, and not renamed.
    static bool Stop(ChildProcess& pack, pid_t id) {
        // Sending the signal does not wait for the stop, so the state is then polled every
        // millisecond, for about ten seconds at most.
        pack.Signal(SIGSTOP);
        for (int wait = 0; wait < 10'000; ++wait) {
            std::string state;
            std::ifstream stat(fmt::format("/proc/{}/stat", id));
            // The process's name stands in parentheses before its state, so everything up to the
            // closing one is skipped; the next word is the state.
            stat.ignore(std::numeric_limits<std::streamsize>::max(), ')');
            // The file is gone once the process has been waited for, and the state is Z while it
            // has ended and nobody has yet. Both mean that it can no longer be stopped.
            if (!(stat >> state) || state == "Z") return false;
            if (state == "T") return true;
            usleep(1000);
        }
        ADD_FAILURE() << "ferro-pack neither stopped nor ended";
        return false;
    }

    /// The side files, `NAME.PID.part`, below the folder.
    std::vector<std::string> SideFiles(std::string_view below) const {
        // The names returned count from the temporary folder and not from `below`, so they begin
        // with `out/` and can be compared with paths that a test has written.
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / below)) {
            if (entry.path().extension() == ".part") found.push_back(entry.path().lexically_relative(folder.Path()));
        }
        return found;
    }

    /// Every file's content (or digest), link's target and folder below the temporary folder, links not followed.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            const std::string name = entry.path().lexically_relative(folder.Path());
            // Asked first, because is_directory follows a link. One to a folder would be noted as
            // a folder, and one that leads nowhere would be read as a file.
            if (entry.is_symlink()) {
                entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
            } else {
                // A folder is noted as `/`, so that an empty one that comes or goes changes the
                // snapshot as well.
                const std::string content = entry.is_directory() ? "/" : folder.Read(name);
                // Short content stays legible in a failure's message. From 40 bytes on the digest
                // stands for it, which keeps files of many megabytes out of the map.
                entries[name] = content.size() < 40 ? content : Hashes::MD5Buffer(AsBytes(content));
            }
        }
        return entries;
    }

    // Paths made with its `/` operator are handed to the program as arguments, and Read, Write and
    // Has count from the same place.
    TempFolder folder;
};

// The package is built twice from the same files, written in another order and under another time
// zone, and both lists must agree. They hold a digest of each bundle and archive, so equal lists
// mean equal bytes.
TEST_F(PackerTest, MakesAPackageThatListsItselfAndIsTheSameEveryTime) {
    Pack(Options(kGame, "out"));
    const Ref<Bundle> story = Bundle::FromMemory(ToBytes(folder.Read("out/assetbundle/android/story.ferro3d")));
    // FromMemory is given bytes and no path, so the name `story` must come from the bundle's
    // content.
    EXPECT_EQ(Bundle::FindOpen("story"), story);
    // `a.txt` sorts before `later/z.txt`, so `z` comes first only because the `order` of
    // bundle.json was followed.
    EXPECT_EQ(story->LoadAll().front()->GetName(), "z");
    EXPECT_TRUE(Bundle::FromFile(folder / "out/assetbundle/android/all.set")->Load<BundleManifest>("index"));
    EXPECT_EQ(ZipArchive::FromFile(folder / "out/scriptspak/android/game.pak").Find("lua_source/main.lua"), 0u);
    EXPECT_EQ(folder.Read("out/misc.v2/notes.lua"), "-- copied");
    EXPECT_EQ(folder.Read("out/version/level.txt"), "0");

    const Json list = ReadJson("out/pack/rawpack/local_res.json");
    // The files inside a bundle or a script archive are not listed one by one; the packed file
    // counts once.
    EXPECT_EQ(list.AsObject().size(), 7u);
    // The listed paths begin with a slash, hence `out` without one. Size and digest are worked out
    // again from the file as written, and the version is the 7 of version.txt, read without its
    // line break.
    for (const auto& [path, entry] : list.AsObject()) {
        const std::string content = folder.Read("out" + path);
        EXPECT_EQ(entry, Json(Json::Members{
                             {"size", content.size()}, {"version", 7}, {"md5", Hashes::MD5Buffer(AsBytes(content))}}));
    }

    std::filesystem::remove_all(folder / "source");
    setenv("TZ", "Asia/Shanghai", 1);
    // The reverse iterators give the same files from last to first, so the folder's own order may
    // differ from that of the first run.
    Pack(Options({kGame.rbegin(), kGame.rend()}, "again"));
    EXPECT_EQ(ReadJson("again/pack/rawpack/local_res.json"), list);
}

// The server's lists are made against the package's. A file whose content differs from the base
// needs a higher version than it had there, and one that does not differ keeps its old version.
TEST_F(PackerTest, AServersListsRaiseOnlyWhatHasChanged) {
    Pack(Options(kGame, "package"));
    // The rest of kGame is still in `source`, and version.txt still says 7. The changed file would
    // therefore get the version that the base list already gives to its old content, which is
    // refused.
    PackOptions options = Options({{"misc.v2/notes.lua", "-- changed"}}, "server");
    options.server = true;
    options.baseList = folder / "package/pack/rawpack/local_res.json";
    EXPECT_THAT([&] { Pack(options); }, ThrowsMessage<DataError>(HasSubstr("notes.lua: it has changed")));

    folder.Write("source/version/version.txt", "8");
    Pack(options);
    const Json list = ReadJson("server/version/remote/android_remote_file.json");
    // With version.txt at 8 the changed file is raised to 8, while the untouched archive stays at
    // 7. The second list names only what was raised.
    EXPECT_EQ(list["/misc.v2/notes.lua"]["version"].AsInt(), 8);
    EXPECT_EQ(list["/scriptspak/android/game.pak"]["version"].AsInt(), 7);
    EXPECT_EQ(ReadJson("server/version/remote/android_remain_file.json"), Json(Json::Array{"/misc.v2/notes.lua"}));
}

TEST_F(PackerTest, TheSeedLocksTheScripts) {
    // The same entry is read twice: without the seed it throws, with it the script comes back as
    // written. The first check alone would also pass for a damaged archive.
    PackOptions options = Options(kGame, "out");
    options.seedFile = folder.Write("seed", "sesame");
    Pack(options);
    EXPECT_THROW(ZipArchive::FromFile(folder / "out/scriptspak/android/game.pak").Read(0), DataError);
    EXPECT_EQ(ZipArchive::FromFile(folder / "out/scriptspak/android/game.pak", "sesame").Read(0), ToBytes("return 1"));
}

// A shader is found by the name that its `@shader` line declares, not by its file's name. The
// configuration holds the names and the paths in two lists, in which one index stands for one
// shader.
TEST_F(PackerTest, TheShaderLibraryMapsNamesToFiles) {
    PackOptions options = Options(kGame, "out");
    options.shaders = folder / "shaders";
    // The first include counts from the shader's own folder. The second names a file that the test
    // does not write, so the packer must find it outside the folder given.
    folder.Write("shaders/models/Rock.shader", "@shader B/Model/Rock\n@include ../Common.glsl");
    folder.Write("shaders/Common.glsl", "@include engine/Unlit.glsl");
    Pack(options);

    const Ref<Bundle> library = Bundle::FromFile(folder / "out/assetbundle/android/shader/shaderEX.ferro3d");
    const Ref<ShaderEXConfig> config = library->Load<ShaderEXConfig>("ShaderEXConfig");
    // An assertion and not an expectation, because the next line takes the element 0 of the list
    // beside it.
    ASSERT_THAT(config->shaderNames, testing::ElementsAre("B/Model/Rock"));
    EXPECT_EQ(library->Load(config->shaderPaths.at(0))->GetName(), "B/Model/Rock");

    // The copy lies elsewhere but declares `B/Model/Rock` again, and one name cannot lead to two
    // files.
    folder.Write("shaders/Twin.shader", folder.Read("shaders/models/Rock.shader"));
    EXPECT_THAT([&] { Pack(options); }, ThrowsMessage<DataError>(HasSubstr("another shader")));

    // A package without its shaders would never start.
    options.shaders = folder / "source/misc.v2";
    EXPECT_THAT([&] { Pack(options); }, ThrowsMessage<DataError>(HasSubstr("misc.v2: it holds no shader")));
}

// One package is built without a shader folder and one with the folder of the built-in shaders
// named outright. Their libraries must be equal byte for byte.
TEST_F(PackerTest, WithoutShadersAPackageGetsTheBuiltInOnes) {
    Pack(Options(kGame, "built-in"));
    PackOptions options = Options(kGame, "given");
    options.shaders = FERRO_SHADERS;
    Pack(options);
    const std::string library = "assetbundle/android/shader/shaderEX.ferro3d";
    ASSERT_TRUE(folder.Has("built-in/" + library));
    EXPECT_EQ(folder.Read("built-in/" + library), folder.Read("given/" + library));

    // An update server's lists hold only what has changed.
    options = Options(kGame, "server");
    options.server = true;
    Pack(options);
    EXPECT_FALSE(folder.Has("server/" + library));
}

// A source may hold the library's folder itself, and its shaders are then packed in place of the
// built-in ones. Such a folder without any shader is an error, and the built-in ones do not step
// in for it.
TEST_F(PackerTest, ASourcesOwnShaderLibraryMustHoldAShader) {
    const std::string library = "assetbundle/android/shader/shaderEX.ferro3d";
    PackOptions options = Options(kGame, "own");
    folder.Write("source/" + library + "/Copy.shader", AsText(*ReadFile(FERRO_SHADERS "/engine/Copy.shader")));
    Pack(options);
    EXPECT_EQ(Bundle::FromFile(folder / ("own/" + library))->Load("Copy.shader")->GetName(), "Engine/Copy");

    // The first case has no files at all, so only the folder is there. The second has a file that
    // is not a shader.
    const TestFiles withoutShaders[] = {{}, {{library + "/notes.txt", "no shader"}}};
    for (const TestFiles& files : withoutShaders) {
        std::filesystem::remove_all(folder / "source");
        std::filesystem::remove_all(folder / "out");
        // Called for the files that it writes; the options are not used, since this part runs the
        // program.
        Options(kGame, "out");
        // Writing files would make the folder only in the second case, so it is made here for
        // both.
        std::filesystem::create_directories(folder / ("source/" + library));
        for (const auto& [path, content] : files) folder.Write("source/" + path, content);
        ChildProcess pack("ferro-pack", {folder / "source", folder / "out"});
        EXPECT_EQ(pack.AwaitExit(), 1) << files.size();
        EXPECT_THAT(pack.Output(), HasSubstr("shaderEX.ferro3d: it holds no shader"));
        EXPECT_EQ(std::ranges::count(pack.Output(), '\n'), 1) << pack.Output();
        EXPECT_FALSE(folder.Has("out"));
    }
}

// Follows one output folder through several runs: of another platform, of a smaller source, of an
// update server and with a changed record. What an earlier run wrote and the source no longer
// gives goes; what others wrote stays.
TEST_F(PackerTest, PackingAgainLeavesWhatTheSourceGivesAndWhatOthersWrote) {
    TestFiles more = kGame;
    more.push_back({"old/deep/file.txt", ""});
    Pack(Options(more, "out"));
    PackOptions other = Options({}, "out");
    // Write returns the file's path, and the next line takes its folder as the source.
    other.source = folder.Write("other/a.txt", "");
    other.source = other.source.parent_path();
    // The record keeps a part for each platform. The later runs for android must therefore leave
    // `out/a.txt` alone, although their own source does not have it.
    other.platform = "ios";
    Pack(other);
    folder.Write("out/mine/notes.txt", "the user's own");

    std::filesystem::remove_all(folder / "source");
    // `notes.lua` was a file and is a folder now, so the old file has to go before the new one can
    // be written below it.
    const TestFiles fewer = {
        {"scriptspak/android/game.pak/lua_source/main.lua", "return 1"},
        {"misc.v2/notes.lua/now-a-folder.lua", ""},
    };
    Pack(Options(fewer, "out"));
    for (const char* gone : {"out/assetbundle/android/story.ferro3d", "out/assetbundle/android/all.set", "out/old"}) {
        EXPECT_FALSE(folder.Has(gone)) << gone;
    }
    for (const char* kept :
         {"out/misc.v2/notes.lua/now-a-folder.lua", "out/assetbundle/android/shader/shaderEX.ferro3d",
          "out/assetbundle/ios/shader/shaderEX.ferro3d", "out/a.txt", "out/mine/notes.txt"}) {
        EXPECT_TRUE(folder.Has(kept)) << kept;
    }
    // Two files come from the source, and the other three are the packer's own additions.
    EXPECT_EQ(ReadJson("out/pack/rawpack/local_res.json").AsObject().size(), 5u);

    // An update server's files beside a package take none of the package's away, nor the other way round.
    PackOptions server = Options(fewer, "out");
    // Package and server each account for their own files. If they shared one account, each run
    // would take away the lists of the other.
    server.server = true;
    Pack(server);
    Pack(Options(fewer, "out"));
    for (const char* kept : {"out/pack/rawpack/local_res.json", "out/assetbundle/android/shader/shaderEX.ferro3d",
                             "out/version/remote/android_remote_file.json"}) {
        EXPECT_TRUE(folder.Has(kept)) << kept;
    }

    // A record names only what may be taken away: nothing beside the folder, and nothing through a link.
    folder.Write("victim.txt", "");
    folder.Write("mine/kept.txt", "");
    std::filesystem::create_directory_symlink(folder / "mine", folder / "out/link");
    // The record is edited as text, so that the next run finds entries that no run has made.
    Json record = ReadJson("out/.ferro-pack.json");
    Json::Members planted = record["android"].AsObject();
    // The first path climbs out of the folder and the second goes through a link. The third has no
    // slash in front, as written paths have, so it is read from below `out/`.
    for (const char* path : {"/../victim.txt", "/link/kept.txt", "mine/notes.txt"}) {
        const std::string content =
            folder.Read(path[0] == '/' ? std::string("out") + path : "out/" + std::string(path));
        // Size and digest are those of the real files. Only the path can then keep them from being
        // deleted, not the check for changed content.
        planted.emplace_back(path,
                             Json::Members{{"size", content.size()}, {"md5", Hashes::MD5Buffer(AsBytes(content))}});
    }
    record.Set("android", planted);
    folder.Write("out/.ferro-pack.json", record.ToText());
    Pack(Options(fewer, "out"));
    EXPECT_TRUE(folder.Has("victim.txt"));
    EXPECT_TRUE(folder.Has("mine/kept.txt"));
    EXPECT_TRUE(folder.Has("out/mine/notes.txt"));

    // A record that does not parse stops the run with an error, and is not treated as an empty
    // one.
    folder.Write("out/.ferro-pack.json", "[");
    EXPECT_THAT([&] { Pack(Options(fewer, "out")); }, ThrowsMessage<DataError>(HasSubstr(".ferro-pack.json: ")));
}

// Puts one obstacle after another where a file is to be written. Each run must end with 1 and a
// single line that names the obstacle, and must leave the folder as it was.
TEST_F(PackerTest, NothingIsWrittenThroughALinkNorOverAFileThatFerroPackDidNotWrite) {
    namespace fs = std::filesystem;
    folder.Write("first/b.txt", "b");
    // This run makes `out` a folder with a record. `b.txt` is the same in the later source, so it
    // is no obstacle itself.
    ASSERT_EQ(Run({folder / "first", folder / "out"}).first, 0);
    for (const auto& [path, content] : TestFiles{{"b.txt", "b"}, {"misc/a.txt", "new"}, {"notes/c.txt", "new"}}) {
        folder.Write("source/" + path, content);
    }
    folder.Write("theirs/a.txt", "theirs");

    // The obstacles are a link to a folder, a link to a file, a file with other content, a file
    // where a folder is needed, and a folder where a file is needed. They are functions because
    // they use the same paths and so cannot stand there together.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"out/misc", [&] { fs::create_directory_symlink(folder / "theirs", folder / "out/misc"); }},
        {"out/misc/a.txt",
         [&] {
             fs::create_directory(folder / "out/misc");
             fs::create_symlink(folder / "theirs/a.txt", folder / "out/misc/a.txt");
         }},
        {"out/notes/c.txt", [&] { folder.Write("out/notes/c.txt", "MY DIARY"); }},
        {"out/notes", [&] { folder.Write("out/notes", "MY DIARY"); }},
        {"out/misc/a.txt", [&] { folder.Write("out/misc/a.txt/diary.txt", "MY DIARY"); }},
    };
    for (const auto& [named, plant] : cases) {
        plant();
        // Taken after the obstacle is planted, so that it is part of what must stay.
        const auto before = Snapshot();
        const auto [status, output] = Run({folder / "source", folder / "out"});
        EXPECT_EQ(status, 1) << named << ": " << output;
        EXPECT_THAT(output, AllOf(HasSubstr(named + ": "), HasSubstr("move it")));
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        EXPECT_EQ(Snapshot(), before) << named;
        // Clears the place for the next case. remove_all deletes a link itself and not what it
        // leads to, so `theirs` is still there for the check below.
        for (const char* planted : {"out/misc", "out/notes"}) fs::remove_all(folder / planted);
    }
    EXPECT_EQ(folder.Read("theirs/a.txt"), "theirs");
    // With the obstacles gone the same call succeeds, which shows that they alone were the reason.
    const auto [status, output] = Run({folder / "source", folder / "out"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(folder.Read("out/notes/c.txt"), "new");
}

// A file is taken away only while it still has the content that the record gives. One that
// differs, or whose entry says nothing of its content, stays and is named in the output.
TEST_F(PackerTest, OnlyWhatNobodyChangedIsTakenAway) {
    namespace fs = std::filesystem;
    folder.Write("source/a.txt", "a");
    folder.Write("source/deep/b.txt", "b");
    ASSERT_EQ(Run({folder / "source", folder / "out"}).first, 0);
    folder.Write("out/deep/b.txt", "edited");
    // An entry without what was written, as older records hold them, is left too.
    folder.Write("out/mine.txt", "the user's own");
    Json record = ReadJson("out/.ferro-pack.json");
    // The entry is a bare path in a list, without size and digest, so nothing can show that the
    // file is still the one written.
    record.Set("ios", Json::Array{"/mine.txt"});
    folder.Write("out/.ferro-pack.json", record.ToText());
    fs::remove_all(folder / "source");
    folder.Write("source/c.txt", "c");

    for (const char* platform : {"android", "ios"}) {
        const auto [status, output] = Run({folder / "source", folder / "out", "--platform", platform});
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        // Converting to std::string makes this compare the text; two `const char*` would be
        // compared as addresses. Each platform's run speaks only of the file in its own part of
        // the record.
        EXPECT_THAT(output, HasSubstr(platform == std::string("ios") ? "mine.txt" : "deep/b.txt"));
    }
    EXPECT_FALSE(folder.Has("out/a.txt"));
    EXPECT_EQ(folder.Read("out/deep/b.txt"), "edited");
    EXPECT_EQ(folder.Read("out/mine.txt"), "the user's own");

    // Names that the system would read otherwise than they stand, and records that are no object of lists.
    folder.Write("out/keep.txt", "the user's own");
    const std::string damaged[] = {
        R"({"android": ["/keep.txt\u0000junk"]})",
        R"({"android": ["/keep.txt\u001f"]})",
        R"({"android": [7]})",
        R"({"android": null})",
        "null",
        "[]",
        "[",
    };
    for (const std::string& text : damaged) {
        folder.Write("out/.ferro-pack.json", text);
        const auto before = Snapshot();
        const auto [status, output] = Run({folder / "source", folder / "out"});
        EXPECT_EQ(status, 1) << text;
        EXPECT_THAT(output, HasSubstr(".ferro-pack.json: ")) << text;
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        EXPECT_EQ(Snapshot(), before) << text;
    }
}

// Three runs start together and write into one folder, ten times over. Each must succeed, and the
// folder must then hold exactly what one run wrote, with no mixture.
TEST_F(PackerTest, RunsIntoOneFolderAtOnceTakeTurns) {
    constexpr int kRuns = 3;
    constexpr int kRounds = 10;
    for (int run = 0; run < kRuns; ++run) {
        // The runs share folders, and each takes away what the one before wrote.
        for (int file = 0; file < 30; ++file) {
            // Run 1's file 7 is `source1/folder2/1-7/file.txt`. All runs have the folders
            // `folder0` to `folder4`, but the ones below carry the run's number, so one run
            // empties shared folders that another is about to fill.
            folder.Write(fmt::format("source{0}/folder{1}/{0}-{2}/file.txt", run, file % 5, file), "");
        }
    }
    for (int round = 0; round < kRounds; ++round) {
        // All runs are started before the first is awaited; pointers keep each process in its
        // place as the vector grows.
        std::vector<std::unique_ptr<ChildProcess>> runs;
        for (int run = 0; run < kRuns; ++run) {
            runs.push_back(std::make_unique<ChildProcess>(
                "ferro-pack", std::vector<std::string>{folder / fmt::format("source{}", run), folder / "out"}));
        }
        for (const auto& run : runs) ASSERT_EQ(run->AwaitExit(), 0) << round << ": " << run->Output();
    }
    // What the last run wrote: its list and what it lists.
    const Json list = ReadJson("out/pack/rawpack/local_res.json");
    // The list does not name itself, so it is added by hand.
    std::set<std::string> named = {"/pack/rawpack/local_res.json"};
    for (const auto& [path, entry] : list.AsObject()) named.insert(path);
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "out")) {
        const std::string path = "/" + entry.path().lexically_relative(folder / "out").string();
        // Leaves out names at the top that begin with a dot, as the record's does, since the list
        // does not hold them.
        if (entry.is_regular_file() && !path.starts_with("/.")) found.insert(path);
    }
    EXPECT_EQ(found, named);
    // The 30 files of one source, three that the packer adds, and the list itself make 34. A fixed
    // number also catches a list and a folder that are both too small.
    EXPECT_EQ(found.size(), 34u);
}

// A wrong call ends with 2, and content that cannot be packed with 1. Either way the program
// prints one line that names the culprit and writes nothing, which one Snapshot from before the
// first call shows for all of them.
TEST_F(PackerTest, AWrongCallEndsWithTwoAndNamesWhatIsWrong) {
    namespace fs = std::filesystem;
    folder.Write("game/a.txt", "");
    folder.Write("file", "");
    // The first link leads to a folder that does not exist, the second to itself. Neither can be
    // resolved to an output folder.
    fs::create_directory_symlink(folder / "nowhere", folder / "dangling");
    fs::create_directory_symlink(folder / "looping", folder / "looping");
    folder.Write("par/misc/notes.txt", "the user's own");
    fs::create_directory_symlink(folder / "par", folder / "alias");
    // Links in a source that reach an output folder, or hold one, and one that leads back up.
    fs::create_directories(folder / "holder/packed");
    folder.Write("looped/a.txt", "");
    fs::create_directory_symlink(folder / "holder/packed", folder / "looped/loop");
    folder.Write("above/sub/a.txt", "");
    fs::create_directory_symlink(folder / "holder", folder / "above/sub/holder");
    folder.Write("cycle/sub/a.txt", "");
    // The source leads back to itself here, so walking it would not end. This is the one case of
    // the table that gives 1: the fault lies in the content and not in the arguments.
    fs::create_directory_symlink(folder / "cycle", folder / "cycle/sub/up");
    folder.Write("shaders/Copy.shader", "");

    const std::string game = folder / "game";
    // `named` is the text that the message must contain, and `status` is 2 where a row gives none.
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
        int status = 2;
    };
    const Case cases[] = {
        {{"--bogus", game, folder / "out"}, "--bogus"},
        {{game}, "OUT is required"},
        {{folder / "absent", folder / "out"}, "absent"},
        {{game, folder / "out", "--over", folder / "absent"}, "absent"},
        {{game, folder / "out", "--shaders", folder / "absent"}, "absent"},
        {{game, folder / "out", "--base", folder / "absent.json"}, "absent.json"},
        {{game, folder / "out", "--seed-file", folder / "absent.txt"}, "absent.txt"},
        {{game, folder / "out", "--server", "--web", folder / "b"}, "--web"},
        {{game, folder / "game/out"}, "inside"},
        {{game, folder / "out", "--web", folder / "game"}, "the same folder"},
        {{game, folder / "file"}, "not a folder"},
        {{game, folder / "file/out"}, "not a folder"},
        {{game, folder / "dangling"}, "dangling is a link that leads to no folder"},
        {{game, folder / "looping/out"}, "looping is a link that leads to no folder"},
        {{game, game}, "the same folder"},
        {{game, folder / "game/"}, "the same folder"},
        {{folder / "par/misc", folder / "par"}, "inside"},
        {{game, "/"}, "inside"},
        {{folder / "par/misc", folder / "alias"}, "inside"},
        {{game, folder / "par", "--over", folder / "alias/misc"}, "inside"},
        {{game, folder / "out", "--web", folder.Path()}, "inside"},
        {{folder / "looped", folder / "holder/packed"}, "looped/loop"},
        {{folder / "above", folder / "holder/packed"}, "above/sub/holder"},
        {{folder / "cycle", folder / "out"}, "cycle/sub/up", 1},
        // The shader library's bundle would take in what was packed before.
        {{game, folder / "shaders/out", "--shaders", folder / "shaders"}, "inside"},
        {{game, folder / "par", "--shaders", folder / "par/misc"}, "inside"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The platform becomes part of output paths, so a name that is empty, climbs up, has several
    // parts, is hidden or holds blanks is refused. With `a\nb` the message must still be one line.
    for (const char* platform : {"../../esc", "", ".", "..", "/abs", "a/b", "two words", ".hidden", "a\nb"}) {
        all.push_back({{game, folder / "out", "--platform", platform}, "--platform"});
    }
    const auto before = Snapshot();
    for (const auto& [arguments, named, status] : all) {
        const auto [exitStatus, output] = Run(arguments);
        EXPECT_EQ(exitStatus, status) << named << ": " << output;
        EXPECT_THAT(output, HasSubstr(named));
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        // A path that runs round a loop a hundred times says nothing more.
        EXPECT_LT(output.size(), 300u) << output;
        EXPECT_EQ(Snapshot(), before) << named;
    }

    // The base list exists, so the call itself is right, but the file is empty and does not parse:
    // the status is 1 where an absent list gives 2.
    ChildProcess wrongContent("ferro-pack", {game, folder / "out", "--platform", "x", "--base", game + "/a.txt"});
    EXPECT_EQ(wrongContent.AwaitExit(), 1);
    EXPECT_THAT(wrongContent.Output(), HasSubstr("a.txt: "));
    // The plain call succeeds in the same folder, so the refusals came from what each case added.
    ChildProcess right("ferro-pack", {game, folder / "out"});
    EXPECT_EQ(right.AwaitExit(), 0) << right.Output();
}

// For the web, versions belong to folders and not to files. A package of version 7 is overlaid
// with a patch of version 8 that adds one script archive, and only the folder of that archive
// rises to 8.
TEST_F(PackerTest, OnTheWebAFolderHasTheVersionOfItsLastChange) {
    folder.Write("source/settings.json", "{}");
    folder.Write("source/platform/platform.lua", "-- channel");
    Pack(Options(kGame, "package"));
    folder.Write("patch/version/version.txt", "8");
    folder.Write("patch/scriptspak/android/news.pak/lua_source/news.lua", "return 2");

    PackOptions options = Options({}, "web");
    // The source is the finished package of the first step, so its bundles are taken over as
    // packed files, and their `android` folders become `minigame`.
    options.source = folder / "package";
    options.overlays = {folder / "patch"};
    options.baseList = folder / "package/pack/rawpack/local_res.json";
    options.webBuiltIn = folder / "builtin";
    options.platform = "minigame";
    Pack(options);

    EXPECT_EQ(ReadJson("web/version/remote/minigame_remote_file_v2.json"),
              Json::Parse(R"({"/assetbundle/minigame": 7, "/assetbundle/minigame/shader": 7, "/misc.v2": 7,
                              "/scriptspak/minigame": 8})"));
    // `game.pak` is unchanged since 7 but carries the 8 of its folder, while `story.ferro3d`,
    // whose folder had no change, carries 7. The settings go to the built-in folder and are not
    // served.
    for (const char* file : {"web/assetbundle/minigame/story_res_md5_7.ferro3d", "web/platform/platform.lua",
                             "web/scriptspak/minigame/game_res_md5_8.pak", "builtin/settings.json"}) {
        EXPECT_TRUE(folder.Has(file)) << file;
    }
    EXPECT_FALSE(folder.Has("web/settings.json"));
}

// The seed's file lies inside the source here and would otherwise be packed like its neighbours.
// The client needs it to open the scripts, so it goes to the built-in part, and `web` gets no
// `keys` folder.
TEST_F(PackerTest, OnTheWebTheKeyFileIsBuiltInAndNotServed) {
    PackOptions options = Options(kGame, "web");
    options.seedFile = folder.Write("source/keys/scripts", "sesame");
    options.webBuiltIn = folder / "builtin";
    Pack(options);
    EXPECT_EQ(folder.Read("builtin/keys/scripts"), "sesame");
    EXPECT_FALSE(folder.Has("web/keys"));
}

// Each case has one wrong file beside a good `a.txt`. That the output folder does not exist
// afterwards shows that all content is checked before the first file is written.
TEST_F(PackerTest, WrongContentIsNamedAndNothingIsWritten) {
    // Each row holds the path, the content and a word of the reason. The misspelt `tempalte` is
    // meant: an ending that the packer does not know is an error and is not passed over.
    const std::array<std::string, 3> cases[] = {
        {"b.ferro3d/x.template.json", R"({"components": [{"type": "Nonsense"}]})", "Nonsense"},
        {"b.ferro3d/x.asset.json", "{", "parse"},
        {"b.ferro3d/x.tempalte.json", "{}", "this ending"},
        {"b.ferro3d/bundle.json", R"({"main": "absent"})", "absent"},
        {"b.ferro3d/bundle.json", R"({"order": ["absent"]})", "absent"},
        {"version/version.txt", "0", "from 1 up"},
    };
    for (const auto& [path, content, reason] : cases) {
        std::filesystem::remove_all(folder / "source");
        const PackOptions options = Options({{"a.txt", ""}, {path, content}}, "out");
        EXPECT_THAT([&] { Pack(options); }, ThrowsMessage<DataError>(AllOf(HasSubstr(path + ": "), HasSubstr(reason))));
        EXPECT_FALSE(folder.Has("out"));
    }

    // The record could not name it.
    std::filesystem::remove_all(folder / "source");
    // The message shows the line break as `\x0a`, and so stays on one line.
    const PackOptions broken = Options({{"notes/a\nb.txt", ""}}, "out");
    EXPECT_THAT([&] { Pack(broken); },
                ThrowsMessage<DataError>(HasSubstr("/notes/a\\x0ab.txt: its name holds a control character")));
    EXPECT_FALSE(folder.Has("out"));

    // Each file is small enough, but not the two together.
    std::filesystem::remove_all(folder / "source");
    // Each half has 134217729 bytes, one more than 128 MiB. Together they are 268435458, two more
    // than the 268435456 that a bundle may hold.
    const std::string half((size_t{128} << 20) + 1, '\0');
    const PackOptions options = Options({{"b.ferro3d/1.bytes", half}, {"b.ferro3d/2.bytes", half}}, "out");
    EXPECT_THAT([&] { Pack(options); },
                ThrowsMessage<DataError>(AllOf(HasSubstr("b.ferro3d: "), HasSubstr("more than 268435456 bytes"))));
    EXPECT_FALSE(folder.Has("out"));
}

// A model's pictures are counted together, and a model may share its name with a picture and a
// controller in the same bundle.
TEST_F(PackerTest, AModelIsCheckedAndMadeBesideFilesOfItsName) {
    // A triangle whose faces show embedded pictures.
    RiggedMesh model{.name = "Corner",
                     .vertices = {{.position = {0, 0, 0}}, {.position = {1, 0, 0}}, {.position = {0, 1, 0}}},
                     .surfaces = {{"Front", {0, 1, 2}, PngOf(kRed)}, {"Back", {0, 2, 1}, PngClaiming(8192, 8192)}}};
    // 8192 times 8192 is 67108864 pixels, and the one pixel of the red picture makes it 67108865,
    // so the count in the message is the sum over both surfaces.
    const PackOptions refused = Options({{"thing.ferro3d/thing.glb", WriteGltf(model)}}, "out");
    EXPECT_THAT([&] { Pack(refused); },
                ThrowsMessage<DataError>(AllOf(HasSubstr("thing.glb: "), HasSubstr("67108865 pixels"))));
    EXPECT_FALSE(folder.Has("out"));

    std::filesystem::remove_all(folder / "source");
    model.surfaces[1].picture = PngOf(kGreen);
    // The order puts the controller and the picture first, and all three files are called `thing`.
    // Asking for that name, or for the main asset, must still give the model's template.
    Pack(Options({{"thing.ferro3d/thing.glb", WriteGltf(model)},
                  {"thing.ferro3d/thing.png", PngOf(kBlue)},
                  {"thing.ferro3d/thing.controller.json", R"({"layers": [{"states": [{"name": "stand"}]}]})"},
                  {"thing.ferro3d/bundle.json", R"({"order": ["thing.controller.json", "thing.png"]})"}},
                 "out"));
    const Ref<Bundle> bundle = Bundle::FromFile(folder / "out/thing.ferro3d");
    EXPECT_TRUE(Cast<Template>(bundle->Load("thing")));
    EXPECT_TRUE(Cast<Template>(bundle->GetMainAsset()));
}

// Such models are packed all the same, with status 0, and the output has one line for each of the
// three.
TEST_F(PackerTest, ModelsThatShowNothingOrPicturesThatAreNotReadAreNamedOnceEach) {
    constexpr std::string_view kUnread = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
                      {"pbrMetallicRoughness": {"baseColorTexture": {"index": 1}}}],
        "textures": [{"source": 0}, {"source": 1}, {"source": 1}],
        "images": [{"uri": "data:image/webp;base64,UklGRg=="}, {"uri": "data:image/x-foo;base64,AAAA"}]})";
    // Two of its three textures use the second picture, and yet `image/x-foo` may be named only
    // once. The scene's one node has no mesh.
    folder.Write("source/m.ferro3d/unread.gltf", kUnread);
    folder.Write("source/m.ferro3d/empty.gltf", R"({"asset": {"version": "2.0"}})");
    // This file does have a node, but its scene does not list it, so nothing is shown.
    folder.Write("source/m.ferro3d/bare.gltf",
                 R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}], "nodes": [{}]})");
    const auto [status, output] = Run({folder / "source", folder / "out"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(std::ranges::count(output, '\n'), 3) << output;
    const auto count = [&](std::string_view text) {
        int found = 0;
        // Starts again one character after each hit and so finds every place. The checks need the
        // number, because a name said twice would pass a mere search.
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++found;
        return found;
    };
    // Files of one name in several bundles are told apart.
    EXPECT_EQ(count("of the bundle 'm.ferro3d'"), 3) << output;
    for (const char* named : {"unread.gltf", "empty.gltf", "bare.gltf", "image/webp", "image/x-foo"}) {
        EXPECT_EQ(count(named), 1) << named << ": " << output;
    }
}

// The system follows a link before it applies `..`, so shortening the path as text gives another
// folder. Here the text alone would lead to `dist`, where a run for gameB would take away what
// gameA's wrote.
TEST_F(PackerTest, OutIsTheFolderThatTheSystemFindsByItsName) {
    namespace fs = std::filesystem;
    folder.Write("gameA/misc/onlyA.txt", "A");
    folder.Write("gameB/misc/b.txt", "B");
    fs::create_directories(folder / "elsewhere/dir");
    fs::create_directory_symlink(folder / "elsewhere/dir", folder / "lnk");
    ASSERT_EQ(Run({folder / "gameA", folder / "dist"}).first, 0);

    // "lnk/.." is the folder that holds elsewhere/dir, not the one that holds lnk.
    const auto [status, output] = Run({folder / "gameB", folder / "lnk/../dist"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(folder.Read("elsewhere/dist/misc/b.txt"), "B");
    EXPECT_EQ(folder.Read("dist/misc/onlyA.txt"), "A");
    EXPECT_FALSE(folder.Has("dist/misc/b.txt"));

    // So is it when OUT's name seems to lie inside SOURCE.
    folder.Write("s/a.txt", "a");
    // By its text OUT would be `s/out`, inside the source, which is refused elsewhere. It really
    // is `elsewhere/s/out`. The second run would pack the first one's output if that had landed in
    // `s`.
    for (int run = 0; run < 2; ++run) EXPECT_EQ(Run({folder / "s", folder / "lnk/../s/out"}).first, 0);
    // Only `a.txt` is in the source, so neither run has put anything there.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder / "s"), {}), 1);
    EXPECT_EQ(folder.Read("elsewhere/s/out/a.txt"), "a");
}

// A bind mount shows one folder under two paths without any link, so comparing resolved paths does
// not reveal it. The program must still see that the folders overlap, and refuse the call with 2.
TEST_F(PackerTest, FoldersAreToldApartThroughBindMounts) {
    namespace fs = std::filesystem;
    folder.Write("game/a/x.txt", "x");
    folder.Write("shaders/Copy.shader", "");
    ASSERT_EQ(Run({folder / "game", folder / "out"}).first, 0);
    // Mount points must exist beforehand. They are made after the first run, which leaves `out/a`
    // for the second case to bind.
    for (const char* made : {"game/m", "game/a/b", "seen"}) fs::create_directories(folder / made);
    struct Case {
        std::string bound, at;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        // A folder of SOURCE that is the folder which holds OUT.
        {folder.Path(), folder / "game/m", {folder / "game", folder / "out"}},
        // One that is a folder inside OUT, which each run would pack into OUT once more.
        {folder / "out/a", folder / "game/a/b", {folder / "game", folder / "out"}},
        // OUT inside the --shaders folder, by another way to it.
        {folder / "shaders", folder / "seen", {folder / "game", folder / "seen/out", "--shaders", folder / "shaders"}},
    };
    const auto before = Snapshot();
    for (const Case& given : cases) {
        // The mount exists only in the program's own view, so the Snapshot below looks into the
        // empty mount point and not through it.
        const auto run = RunWithBindMount(given.bound, given.at, given.arguments);
        ASSERT_TRUE(run) << "no view of the mounts of its own could be made for ferro-pack to bind " << given.bound;
        EXPECT_EQ(run->first, 2) << given.at << ": " << run->second;
        EXPECT_EQ(std::ranges::count(run->second, '\n'), 1) << run->second;
        EXPECT_EQ(Snapshot(), before) << given.at;
    }
}

// Another process replaces a folder by a link after the run has checked it. Neither deleting nor
// writing may then reach the user's file behind the link. The swap is timed by a lease in the
// first half and by a stopped process in the second.
TEST_F(PackerTest, ALinkMadeDuringARunIsNotFollowed) {
    namespace fs = std::filesystem;
    const std::string big(size_t{32} << 20, 'b');
    folder.Write("user/a.txt", "MINE");
    folder.Write("first/misc/a.txt", "OLD");
    folder.Write("first/old.bin", big);

    // Taking misc/a.txt away: it has been looked at when the run opens old.bin, which goes too.
    ASSERT_EQ(Run({folder / "first", folder / "out"}).first, 0);
    // The new source has neither `misc/a.txt` nor `old.bin`, so the run sets out to take both
    // away.
    folder.Write("second/c.txt", "c");
    const auto [status, output, swapped] =
        RunActingAtOpen({folder / "second", folder / "out"}, folder / "out/old.bin", [&] {
            // The real folder is moved aside and the link takes its name, so the path that was
            // checked now leads to `user/a.txt`.
            fs::rename(folder / "out/misc", folder / "out-misc");
            fs::create_directory_symlink(folder / "user", folder / "out/misc");
        });
    EXPECT_TRUE(swapped);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(folder.Read("user/a.txt"), "MINE");

    // Writing misc/a.txt, after big.bin.
    folder.Write("user/a.txt", "MINE");
    ASSERT_EQ(Run({folder / "first", folder / "again"}).first, 0);
    folder.Write("third/big.bin", big);
    folder.Write("third/misc/a.txt", "NEW");
    // The run does not open a file of the user's after its checks, so it is stopped as it writes big.bin; where it
    // has ended before, nothing is left to show.
    RunActingAt({folder / "third", folder / "again"}, folder / "again", IN_CREATE, "big.bin.",
                [&](ChildProcess& pack, pid_t id) {
                    Stop(pack, id);
                    // The program stands still meanwhile, so the two steps cannot be seen half
                    // done. SIGCONT then lets it go on to `misc/a.txt`.
                    fs::rename(folder / "again/misc", folder / "again-misc");
                    fs::create_directory_symlink(folder / "user", folder / "again/misc");
                    pack.Signal(SIGCONT);
                });
    EXPECT_EQ(folder.Read("user/a.txt"), "MINE");
    // One entry means that no new file and no side file was made through the link either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "user"), {}), 1);
}

// The record must know every content that the packer may have left on the disk, even after a run
// that was cut short. Otherwise its own file would be taken for the user's, and be neither
// replaced nor removed.
TEST_F(PackerTest, AFileThatFerroPackWroteStaysItsOwn) {
    namespace fs = std::filesystem;
    const std::vector<std::string> package = {folder / "source", folder / "out"};
    std::vector<std::string> server = package;
    server.push_back("--server");
    // Empty output is asked for as well, since a run that leaves a file it does not recognise says
    // so and may still end with 0.
    const auto run = [&](const std::vector<std::string>& arguments) {
        const auto [status, output] = Run(arguments);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, "");
    };

    // A package and an update server's files in one folder, while a.txt changes, goes and comes back.
    folder.Write("source/a.txt", "1");
    // Both kinds of run write `a.txt` and record it as `1`. The package's run then changes and
    // removes it, so the server's part speaks of content that is no longer there, and this may not
    // hinder the last run.
    run(package);
    run(server);
    folder.Write("source/a.txt", "2");
    run(package);
    fs::remove(folder / "source/a.txt");
    run(package);
    run(server);
    EXPECT_FALSE(folder.Has("out/a.txt"));
    folder.Write("source/a.txt", "3");
    run(package);
    EXPECT_EQ(folder.Read("out/a.txt"), "3");

    // A run cut short after it wrote the record, and before it wrote b.txt again, which then goes.
    const std::vector<std::string> cut = {folder / "source", folder / "cut"};
    folder.Write("source/b.txt", "old");
    run(cut);
    // With 2 MiB the file is over the limit of 1 MiB, so the run ends there. The record is already
    // for the new `b.txt`, while the old one is still on the disk.
    folder.Write("source/a.bin", std::string(size_t{2} << 20, 'a'));
    folder.Write("source/b.txt", "new");
    // a.bin is written first, and is more than the run may write.
    const auto [status, output] = RunWritingAtMost(cut, 1 << 20);
    EXPECT_NE(status, 0) << output;
    EXPECT_EQ(folder.Read("cut/b.txt"), "old");
    // Without `b.txt` in the source the next run has to remove it, which it does only if the
    // record still knows the content `old`.
    fs::remove(folder / "source/a.bin");
    fs::remove(folder / "source/b.txt");
    run(cut);
    EXPECT_FALSE(folder.Has("cut/b.txt"));
    folder.Write("source/b.txt", "back");
    run(cut);
    EXPECT_EQ(folder.Read("cut/b.txt"), "back");

    // Two runs cut short in a row: the first after it wrote b.txt, at c.bin; the second before, at a.bin.
    const std::vector<std::string> twice = {folder / "source", folder / "twice"};
    run(twice);
    // `twice/b.txt` goes from `back` to `first` before the limit strikes at `c.bin`.
    folder.Write("source/b.txt", "first");
    folder.Write("source/c.bin", std::string(size_t{2} << 20, 'c'));
    EXPECT_NE(RunWritingAtMost(twice, 1 << 20).first, 0);
    EXPECT_EQ(folder.Read("twice/b.txt"), "first");
    fs::remove(folder / "source/c.bin");
    folder.Write("source/a.bin", std::string(size_t{2} << 20, 'a'));
    // `second` is not written, because the limit strikes at `a.bin`. The disk holds `first`, which
    // is the content neither of this run nor of the last one that ended well, so the record must
    // carry it through both.
    folder.Write("source/b.txt", "second");
    EXPECT_NE(RunWritingAtMost(twice, 1 << 20).first, 0);
    fs::remove(folder / "source/a.bin");
    fs::remove(folder / "source/b.txt");
    run(twice);
    EXPECT_FALSE(folder.Has("twice/b.txt"));
    folder.Write("source/b.txt", "back");
    run(twice);
    EXPECT_EQ(folder.Read("twice/b.txt"), "back");
}

// A file is first written under its side name and then renamed. An interrupted run clears its side
// file itself; what a killed run leaves is cleared by the next run, as long as its name belongs to
// a file of the packer's.
TEST_F(PackerTest, SideFilesOfARunCutShortAreTakenAway) {
    namespace fs = std::filesystem;
    const std::vector<std::string> arguments = {folder / "source", folder / "out"};
    folder.Write("source/misc/notes.txt", "n");
    folder.Write("source/c.txt", "c");
    folder.Write("source/gone/x.txt", "x");
    ASSERT_EQ(Run(arguments).first, 0);

    // Ctrl-C while a large file is written; tried again where the run got past it before it stopped. A program that
    // starts with SIGINT ignored keeps it so, as one started in the background by a script does; these start as
    // from a terminal, however this one was started.
    folder.Write("source/misc/movie.mp4", std::string(size_t{64} << 20, 'm'));
    struct sigaction given {};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // The program inherits a signal that is ignored, but not a handler. The old setting is kept in
    // `given` and put back after the attempts.
    sigaction(SIGINT, &byDefault, &given);
    bool whileWriting = false;
    // Catching the program in the middle of the write is a matter of timing, hence up to five
    // attempts. The check after the loop fails if none of them caught it.
    for (int attempt = 0; attempt < 5 && !whileWriting; ++attempt) {
        const auto [status, output] =
            RunActingAt(arguments, folder / "out/misc", IN_CREATE, "movie.mp4.", [&](ChildProcess& pack, pid_t id) {
                // The side file must exist at the stop, or the check that it is gone afterwards
                // would prove nothing. The watched prefix ends with a dot, so it fits the side
                // file and not `movie.mp4` itself.
                whileWriting = Stop(pack, id) && !SideFiles("out").empty();
                // A stopped process does not act on SIGINT until it goes on, so SIGCONT has to
                // follow.
                pack.Signal(SIGINT);
                pack.Signal(SIGCONT);
            });
        if (whileWriting) {
            // The tests see a program that a signal ended as -1, so it has not turned the
            // interruption into an ordinary exit.
            EXPECT_EQ(status, -1) << output;
        }
        EXPECT_THAT(SideFiles("out"), testing::IsEmpty());
    }
    sigaction(SIGINT, &given, nullptr);
    EXPECT_TRUE(whileWriting);

    // What runs that were killed left beside the files that the record names or the run writes goes, with the folders
    // that this empties; side files of no such name, and what only looks like one, stay.
    fs::remove_all(folder / "source/gone");
    for (const char* left : {"out/misc/movie.mp4.24659.part", "out/assetbundle/android/shader/shaderEX.ferro3d.77.part",
                             "out/c.txt.31337.part", "out/gone/x.txt.4242.part", "out/.ferro-pack.json.99.part"}) {
        folder.Write(left, "cut");
    }
    // In turn: a file that nobody packed, a name without a process id, an id that is not a number,
    // and a folder in which `c.txt` was not packed.
    const std::vector<std::string> theirs = {"out/mine.txt.123.part", "out/c.txt.part", "out/c.txt.12a.part",
                                             "out/misc/c.txt.5.part"};
    for (const std::string& file : theirs) folder.Write(file, "theirs");
    const auto [again, said] = Run(arguments);
    EXPECT_EQ(again, 0) << said;
    EXPECT_THAT(SideFiles("out"), testing::UnorderedElementsAreArray(theirs));
    EXPECT_FALSE(folder.Has("out/gone"));
    // The run that cleared up also wrote the large file in full.
    EXPECT_EQ(folder.Read("out/misc/movie.mp4").size(), size_t{64} << 20);
}

// The side file's ending makes a name longer than the final one, so the length is checked with it,
// before the first write.
TEST_F(PackerTest, NamesTooLongToWriteAreRefusedBeforeAnythingIsWritten) {
    namespace fs = std::filesystem;
    const std::vector<std::string> arguments = {folder / "source", folder / "out"};
    folder.Write("source/a.txt", "a");
    ASSERT_EQ(Run(arguments).first, 0);
    // Gives the refused runs something new to write. The unchanged snapshot then shows that they
    // stopped beforehand, and not merely that there was nothing to do.
    folder.Write("source/z.txt", "z");
    // A name that the folder can hold, but not with the side file's ending.
    const std::string tooLong = folder / ("source/" + std::string(254, 'n'));
    std::ofstream(tooLong) << "long";
    // The second call is refused for its platform of 300 letters alone, since the long file is
    // removed at the end of the first round.
    const std::vector<std::string> calls[] = {arguments,
                                              {folder / "source", folder / "out", "--platform", std::string(300, 'p')}};
    for (const std::vector<std::string>& call : calls) {
        const auto before = Snapshot();
        const auto [status, output] = Run(call);
        EXPECT_EQ(status, 1) << output;
        EXPECT_THAT(output, HasSubstr("too long"));
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        EXPECT_EQ(Snapshot(), before);
        fs::remove(tooLong);
    }
    // With an ending such as `.24659.part` the name has 241 characters, which is within the usual
    // limit of 255, where 254 and the ending are beyond it.
    std::ofstream(folder / ("source/" + std::string(230, 'n'))) << "fits";
    EXPECT_EQ(Run(arguments).first, 0);
    EXPECT_EQ(folder.Read("out/" + std::string(230, 'n')), "fits");
}

// Each refusal names the file, says in the same line what is the matter or what the user can do,
// and changes nothing.
TEST_F(PackerTest, ARefusalSaysWhatToDo) {
    namespace fs = std::filesystem;
    const std::vector<std::string> arguments = {folder / "source", folder / "out"};
    folder.Write("source/a.txt", "a");
    ASSERT_EQ(Run(arguments).first, 0);
    // The call is the same each time; a case differs only in the state of the folder that the test
    // has prepared.
    const auto refused = [&](std::string_view named, std::string_view said) {
        const auto before = Snapshot();
        const auto [status, output] = Run(arguments);
        EXPECT_EQ(status, 1) << output;
        EXPECT_THAT(output, AllOf(HasSubstr(named), HasSubstr(said)));
        EXPECT_EQ(std::ranges::count(output, '\n'), 1) << output;
        EXPECT_EQ(Snapshot(), before);
    };

    // A record that cannot be read is not taken for a missing one.
    const std::string record = folder / "out/.ferro-pack.json";
    fs::rename(record, folder / "record");
    // A folder in the record's place, then a link to a good record, then a record without
    // permissions: none of them may count as a first run, which would forget what the packer has
    // written.
    fs::create_directory(record);
    refused(".ferro-pack.json: ", "cannot be read");
    fs::remove(record);
    fs::create_symlink(folder / "record", record);
    refused(".ferro-pack.json: ", "cannot be read");
    fs::remove(record);
    // The superuser reads a file whatever its permissions are, so the case would not arise there.
    if (geteuid() != 0) {
        fs::copy_file(folder / "record", record);
        fs::permissions(record, fs::perms::none);
        refused(".ferro-pack.json: ", "cannot be read");
        fs::remove(record);
    }

    // Without a record, a folder that ferro-pack filled is emptied once; other folders are not.
    folder.Write("source/a.txt", "changed");
    // The record is gone by now and the content differs, so `out/a.txt` cannot be recognised. The
    // advice still differs from the one below, because this folder shows signs of an earlier run.
    refused("out/a.txt: ", "empty it once");
    folder.Write("theirs/a.txt", "theirs");
    // This folder has only the user's file, so the advice is to move that file and not to empty
    // the folder.
    const auto [status, output] = Run({folder / "source", folder / "theirs"});
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, AllOf(HasSubstr("theirs/a.txt: "), HasSubstr("move it away")));
}

}  // namespace
}  // namespace ferro
