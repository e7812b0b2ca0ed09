/*
 * Starts a whole game from a copy of the sample package against a local HTTP server, and checks
 * through the log, the requests and the script calls how it starts, updates, runs a frame, meets
 * low memory and quits. The fixture first sets the options, the served replies and the settings. A
 * test may change these, and then `Boot` writes the configuration and the scripts and builds the
 * first scene. The test runs the frames itself after that. The Lua stubs note their names in the
 * global `calls`, which `TakeCalls` reads and clears, so a check sees just what was called since
 * the last one.
 */
#include <SDL2/SDL.h>
#include <sqlite3.h>

#include "app/FirstScene.h"
#include "app/tClientProxy.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "net/HeartbeatThread.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/host/HostActivity.h"
#include "shell/device/CSSleepManager.h"
#include "support/Bundles.h"
#include "support/ChildProcess.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "support/UiInput.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/screen/UpdateRes.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each stub adds its name and a space to `calls`, so the order of calls can be compared as one
// string. `Boot` puts further script text after this, which lets a test replace a stub or take it
// away.
constexpr const char* kMain = R"(
    calls = (calls or "") .. "main "
    for _, name in ipairs{"start", "update", "OnCreateUiManager", "OnNetRecv", "ReConnectSuccess", "OnLowMemory", "Stop"} do
        _G[name] = function() calls = calls .. name .. " " end
    end
)";

// Passed through `fmt::format`: doubled braces come out single, and the lone `{}` takes the
// address of the resource folder. One reply carries two parts between their own markers, a JSON
// list of files and a piece of Lua.
constexpr std::string_view kConfigReply = R"(
    brisova_json_start:{{"status": 0, "zip_mode": 0, "diff_file_list": {{"size": 9, "list":
        {{"/big.bin": {{"size": 9, "version": 2, "md5": ""}}}}}}}}brisova_json_end
    brisova_lua_start:MobileTable = {{res_root = "{}", remote_version = 2}} brisova_lua_end)";

/// A newer file, "123456789".
constexpr std::string_view kWholeFileReply = R"(
    brisova_json_start:{{"status": 0, "zip_mode": 0, "diff_file_list": {{"size": 9, "list":
        {{"/big.bin": {{"size": 9, "version": 2, "md5": "25f9e794323b453885f5181f1b624d0b"}}}}}}}}brisova_json_end
    brisova_lua_start:MobileTable = {{res_root = "{}", remote_version = 2}} brisova_lua_end)";

/// Another process on the device, in the midst of a transaction on the records of `writable`.
class HeldRecords {
public:
    // The folder is made first, because SQLite creates a missing file but not a missing folder.
    // `BEGIN EXCLUSIVE` takes the lock at once instead of at the first write, so other connections
    // are shut out from here on, also those of this same process.
    explicit HeldRecords(const std::filesystem::path& writable) {
        const std::filesystem::path records = writable / "pack/rawpack/update_res.bvdb";
        std::filesystem::create_directories(records.parent_path());
        EXPECT_EQ(sqlite3_open(records.c_str(), &mDb), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(mDb, "CREATE TABLE IF NOT EXISTS t(x); BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // A copy would close the same connection a second time.
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;
    ~HeldRecords() { Release(); }

    // Closing rolls the open transaction back and so frees the lock. The exchange leaves null
    // behind, and SQLite ignores a close of null, so the destructor may follow an explicit
    // release.
    void Release() { sqlite3_close(std::exchange(mDb, nullptr)); }

private:
    sqlite3* mDb = nullptr;
};

/// The sample's package with scripts that only note what is called.
class BootTest : public testing::Test {
protected:
    // The package is copied because tests write over its scripts and configuration. The members
    // already exist here, so the folders' paths and the server's address can be used.
    BootTest() {
        std::filesystem::copy(BuildPath("sample/package"), mPackage.Path(), std::filesystem::copy_options::recursive);
        Application::Options = {mPackage.Path(), mWritable.Path(), Variant::Phone, 64, 32, true};
        mServer.Serve("/record", {"ok"});
        mServer.Serve("/error", {"ok"});
        mServer.Serve("/config", {fmt::format(kConfigReply, mServer.Url("/res"))});
        Settings::Replace(Json::Parse(R"({"host": {"network": "wifi"}})"));
    }

    // The keys go unquoted into a Lua table after three addresses of the server, so they must be
    // written as Lua fields, such as `a = 1, b = 2`. The files have to be in place before the
    // first scene is built, which is why that comes last.
    void Boot(std::string_view platformKeys = "is_ios_shenhe = 1", std::string_view moreMain = "",
              std::string_view global = "traceback = debug.traceback") {
        mPackage.Write("platform/platform.lua",
                       fmt::format("PlatformTable = {{common = {{config_url = '{0}/config', upload_error_url = "
                                   "'{0}/error', plat_url_device_static = '{0}/record', {1}}}}}",
                                   mServer.Url(), platformKeys));
        const Bytes scripts = WriteZip({{"lua_source/core/global.lua", ToBytes(global)},
                                        {"lua_source/main.lua", ToBytes(kMain + std::string(moreMain))},
                                        {"lua_source/reload.lua", ToBytes("calls = calls .. 'reload '")}});
        mPackage.Write("scriptspak/android/game.pak", AsText(scripts));
        BuildFirstScene();
    }

    // `times` counts from the start of the capture, not from this call: a test that awaits the
    // second round of an update passes 2. A few plain frames come first, and then up to twenty
    // seconds of waiting for work done outside the frame.
    [[nodiscard]] bool RunUntilLogged(std::string_view text, int times = 1) {
        for (int frame = 0; frame < 5 && mLog.Count(text) < times; ++frame) RunFrames(1);
        return RunUntil([&] { return mLog.Count(text) >= times; }, std::chrono::seconds(20));
    }

    // Takes the calls of the start as well, so a test that goes on from here begins with an empty
    // `calls`. A failed assertion leaves this helper but not the test that called it.
    void BootToStart(std::string_view platformKeys = "is_ios_shenhe = 1") {
        Boot(platformKeys);
        ASSERT_TRUE(RunUntilLogged("startLua end"));
        EXPECT_EQ(TakeCalls(), "main start OnCreateUiManager ");
    }

    /// What a player would upload.
    static std::string LogFile() { return std::string(AsText(ReadFile(BLog::GetGameLogPath()).value_or(Bytes()))); }

    /// Loads a model file that needs an extension twice, and answers the lines of the game's log that name it.
    static std::vector<std::string> NamesOfADamagedModel() {
        // The file is sound JSON, but it requires an extension that the loader does not know, so
        // the load is refused for a reason that the log can name.
        const std::string bundle =
            MakeBundle({{"broken.gltf", R"({"asset": {"version": "2.0"}, "extensionsRequired": ["X_y"]})"}},
                       "model/npc/broken.ferro3d");
        const Ref<Bundle> opened = Bundle::FromMemory(ToBytes(bundle));
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(opened->Load("broken"));
        const Bytes log = ReadFile(BLog::GetGameLogPath()).value_or(Bytes());
        std::vector<std::string> lines;
        for (const std::string_view line : Split(AsText(log), '\n')) {
            // Matches the file and the bundle together, so other lines of the log do not count.
            // The matches are copied, as the views would not outlive this function.
            if (line.find("'broken.gltf' of the bundle 'model/npc/broken.ferro3d'") != line.npos)
                lines.emplace_back(line);
        }
        return lines;
    }

    // The code must return a value, since the first result is the one taken.
    static std::string Eval(const std::string& code) { return LuaScriptMgr::DoString(code).value().at(0).ToString(); }
    static std::string TakeCalls() { return Eval("local all = calls calls = '' return all"); }

    // Destroyed in reverse order: the log capture goes first, then the server, and the folders go
    // last.
    TempFolder mPackage, mWritable;
    HttpServer mServer;
    LogCapture mLog;
};

// The address holds a quote, a brace and a Lua assignment. If it were pasted into script text
// unescaped, the global `injected` would be set. Instead the value comes back whole, followed by
// the `nil` of that global.
TEST_F(BootTest, AFreshInstallInReviewModeStartsWithoutAskingAServer) {
    BootToStart(R"(is_ios_shenhe = 1, plat_url = '"} injected = 1 --')");
    RunFrames(3);
    EXPECT_EQ(TakeCalls(), "update update update ");
    EXPECT_EQ(Eval("return MobileTable.plat_url .. tostring(injected)"), "\"} injected = 1 --nil");
    EXPECT_THAT(mServer.Requests(), testing::IsEmpty());
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());
}

TEST_F(BootTest, TheSamplesUpdateScreenAsksAboutMobileDataAndThenGoes) {
    constexpr Color kGold{1, 0.78f, 0.36f};
    // Replaces the fixture's wifi, and has to come before the boot so that the start already sees
    // mobile data.
    Settings::Replace(Json::Parse(R"({"host": {"network": "4g"}})"));
    Screen::SetResolution(720, 360);
    // The root ends in `/res` and the listed name is `/big.bin`. They are joined with a further
    // slash, hence the two in the path.
    mServer.Serve("/res//big.bin", {.body = "123456789", .stallAfter = 3});
    Boot("nowifi_download_tips = 1");
    ASSERT_TRUE(RunUntil([] { return UpdateRes::confirmCallback != nullptr; }, std::chrono::seconds(20)));
    RunFrames(3);
    EXPECT_THAT(ScreenPixel(220, 170), IsColor(kGold)) << "the first button";
    EXPECT_THAT(ScreenPixel(208, 60), IsColor(kGold)) << "the bar";

    // Taps count from the middle of the screen: at 720x360 this is (360 - 140, 180 - 10) = (220,
    // 170), the pixel of the button that was just checked.
    TapAt({-140, -10});
    ASSERT_TRUE(RunUntilLogged("User sure to download"));
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(220, 170), testing::Not(IsColor(kGold)));

    LuaScriptMgr::DoString("UILoadPanel.Instance:Destroy()");
    RunFrameOf(1);
    EXPECT_FALSE(GameObject::Find("LoadingView"));
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());
    EXPECT_EQ(mLog.Count("The update screen has no"), 0);
}

// One `update ` shows that the root still runs after the change of scene, and the exit code shows
// that the host's message still found its receiver.
TEST_F(BootTest, TheRootAndTheHostsReceiverOutliveASceneChange) {
    BootToStart();
    Scene::Replace("field");
    HostActivity::SendMessage("QuitGame");
    RunFrames(1);
    EXPECT_EQ(TakeCalls(), "update ");
    EXPECT_EQ(Application::GetExitCode(), 0);
}

TEST_F(BootTest, ARestartOfTheUpdateReloadsTheScriptsButNotMain) {
    BootToStart("skip_update = 1");
    bool wasServed = false;
    // Queued before the restart and answered through a reference to a local, so the wait below
    // must see the restart finished before the test looks at the flag.
    ResService::GetInstance().CreateNewLoadQuest("/late", 4, [&](const DownResInfo&) { wasServed = true; });
    LuaScriptMgr::DoString("UILoadPanel.Instance:Destroy() PlatformSDK.GetInstance():ReStartResourceUpdate()");
    ASSERT_TRUE(RunUntilLogged("Reload_end", 2));
    EXPECT_TRUE(wasServed) << "a loader that waited for a download";
    RunFrames(1);
    // Neither `main` nor `start` appears: a restart runs `reload.lua` and then tells the scripts
    // of the new connection.
    EXPECT_EQ(TakeCalls(), "reload ReConnectSuccess update ");
    EXPECT_EQ(mLog.Count("Begin to load shader"), 1);

    // Polled, because the request reaches the server in its own time and not within a given frame.
    EXPECT_TRUE(RunUntil([&] {
        return std::ranges::any_of(mServer.Requests(),
                                   [](auto request) { return request.params["ac"] == "init_loading"; });
    }));
}

TEST_F(BootTest, AHostRestartAfterAStartThatCouldNotRecordFetchesOnceTheRecordsAreFree) {
    // Another process holds the records all through the first start, which has nothing to fetch and goes on.
    HeldRecords other(mWritable.Path());
    // Not passed through `fmt::format`, unlike the shared replies, so its braces are single. The
    // empty list gives the first start nothing to download.
    mServer.Serve("/config", {R"(brisova_json_start:{"status": 0, "zip_mode": 0, "diff_file_list": {}}brisova_json_end
        brisova_lua_start:MobileTable = {remote_version = 1} brisova_lua_end)"});
    BootToStart("is_ios_shenhe = 0");
    other.Release();

    // Then the server has a newer file, and the game asks for the update again.
    mServer.Serve("/res//big.bin", {"123456789"});
    // Must replace the first reply before the restart asks for it. The checksum in this one is
    // that of the nine bytes served above.
    mServer.Serve("/config", {fmt::format(kWholeFileReply, mServer.Url("/res"))});
    LuaScriptMgr::DoString("UILoadPanel.Instance:Destroy() PlatformSDK.GetInstance():ReStartResourceUpdate()");
    // Also stops on the error state, so that a failure shows at once and not after the whole
    // twenty seconds.
    ASSERT_TRUE(RunUntil([&] { return mLog.Count("Reload_end") == 2 || mLog.Has("Enter State: UpdateError"); },
                         std::chrono::seconds(20)));
    EXPECT_FALSE(mLog.Has("Enter State: UpdateError"));
    EXPECT_EQ(AsText(ReadFile(std::filesystem::path(mWritable.Path()) / "big.bin").value_or(Bytes())), "123456789");
}

TEST_F(BootTest, TheSamplesUpdateScreenTellsInItsOwnWordsThatTheFilesCannotBeWritten) {
    // Held to the end of the test, so the update has no moment at which it could write its
    // records.
    const HeldRecords other(mWritable.Path());
    mServer.Serve("/config", {fmt::format(kWholeFileReply, mServer.Url("/res"))});
    Boot("is_ios_shenhe = 0");
    ASSERT_TRUE(RunUntilLogged("Enter State: UpdateError"));
    EXPECT_TRUE(mLog.Has("Another process holds the game's records"));
    EXPECT_EQ(mLog.Count("Read Config Error"), 0);
}

TEST_F(BootTest, AFrameRunsTheScriptsThenTheDownloadsThenTheSleepCheck) {
    BootToStart();
    DiffFileList files;
    files.Add("/file", {.version = 2});
    DownloadManager::GetInstance().AddBatchDownload(files, nullptr, FileType::NormalFile);
    ResService::GetInstance().Start();
    CSSleepManager::GetInstance().StartSleepManager(0, 30, 10, 0);

    // The batch's file is under way within the frame only if the batch is ticked before the resource service.
    std::string order;
    // Taking the calls inside the hook puts the script calls made before a step in front of that
    // step's name. If the scripts ran after the downloads, `update` would stand behind `Request
    // Enqueue`.
    const int hook = EngineLog::AddHook([&](std::string_view line, std::string_view, LogType) {
        for (const char* step : {"Request Enqueue", "SleepManager sleep"}) {
            if (line.find(step) != line.npos) order += TakeCalls() + step + ", ";
        }
    });
    RunFrameOf(0.1);
    // The hook refers to the local `order`, so it must not outlive the test.
    EngineLog::RemoveHook(hook);
    EXPECT_EQ(order, "update Request Enqueue, SleepManager sleep, ");
}

TEST_F(BootTest, LowMemoryHalvesTheCacheTimesAndPurgesOnlyNowAndThen) {
    BootToStart();
    // The times go from 30 to 15 and then stay: the third warning finds them at their lower limit.
    for (const float expected : {30, 15, 15}) {
        Application::LowMemory().Emit();
        EXPECT_EQ(CommonConst::TemplateFactoryCacheTime, expected);
        EXPECT_EQ(CommonConst::ModelResCacheTime, expected);
    }
    EXPECT_EQ(TakeCalls(), "OnLowMemory OnLowMemory OnLowMemory ");
    EXPECT_EQ(CommonConst::SceneTileResMaxCacheCnt, 40);
    EXPECT_EQ(CommonConst::SceneTileResMinCacheCnt, 20);
    EXPECT_FALSE(mLog.Has("Do UnloadUnusedAssets!"));

    // A single frame of 300 seconds moves the clock far enough for a purge to be due. Of the two
    // warnings that follow, the first purges and the second comes too soon.
    RunFrameOf(300);
    Application::LowMemory().Emit();
    Application::LowMemory().Emit();
    EXPECT_EQ(mLog.Count("Do UnloadUnusedAssets!"), 1);

    // Drops the notes of the two warnings above, so that the empty text below speaks for the last
    // one alone.
    TakeCalls();
    CommonConst::HandleLowMemoryWarning = false;
    Application::LowMemory().Emit();
    EXPECT_EQ(TakeCalls(), "");
}

// The end of the program comes once a process, so these two have one of their own.
TEST_F(BootTest, QuittingStopsTheScriptsAndExportsTheProfile) {
    test::InOwnProcess([&] {
        BootToStart("is_ios_shenhe = 1, open_profile_record_to_file = 1");
        FrameLoop::Shutdown();
        EXPECT_EQ(TakeCalls(), "Stop ");
        EXPECT_EQ(mLog.Count("SaveToFile: Unsupport platform"), 2);
    });
}

TEST_F(BootTest, ClosingTheWindowQuitsWithinASecondThoughDownloadsSavesAndTheHeartbeatRun) {
    test::InOwnProcess([&] {
        mServer.Serve("/res//big.bin", {.body = "123456789", .stallAfter = 3});
        Boot("");
        // Waits until the file has been asked for, so that the window closes while a download is
        // under way.
        ASSERT_TRUE(RunUntil([&] { return mServer.Count("/res//big.bin") > 0; }, std::chrono::seconds(20)));
        HeartbeatThread::GetInstance().Run(1, 1);
        // "main.lua" runs only once the update is over.
        LuaScriptMgr::DoString(R"(
            function Stop() calls = (calls or "") .. "Stop " end
            local cookies = CookieManagerSpace.CookieManager.sharedCookieManager()
            cookies:CreateCookie("common", "")
            Cookies.common.volume = 0.8
            cookies:WriteSingleCookie("Setting", "", nil))");

        // The download would wait for two minutes, and the heartbeat for eight seconds.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        // The event goes through SDL's own queue, which needs the events subsystem set up first,
        // and takes the same way as a click on the window's close button.
        SDL_Event close{.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_CLOSE}};
        SDL_PushEvent(&close);
        const auto before = std::chrono::steady_clock::now();
        RunFrames(1);
        EXPECT_EQ(Application::GetExitCode(), 0);
        FrameLoop::Shutdown();
        // Far below both waits named above, so the shutdown must have cut them short. The saved
        // table still has to be on disk afterwards.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        EXPECT_EQ(TakeCalls(), "Stop ");
        EXPECT_TRUE(std::ranges::any_of(std::filesystem::recursive_directory_iterator(mWritable.Path()),
                                        [](const auto& file) { return file.path().extension() == ".cfg"; }));
    });
}

TEST_F(BootTest, AMissingUpdateFunctionIsLoggedAndEndsTheStart) {
    // The extra text runs after the stubs and takes one away. The start then gets as far as
    // `start` and stops before `OnCreateUiManager`.
    Boot("is_ios_shenhe = 1", "update = nil");
    ASSERT_TRUE(RunUntilLogged("Lua function update not exists"));
    RunFrames(2);
    EXPECT_EQ(TakeCalls(), "main start ");
    EXPECT_THAT(LogFile(), testing::HasSubstr("Lua function update not exists"));
}

TEST_F(BootTest, AMissingTracebackIsLoggedAndEndsTheStart) {
    Boot("is_ios_shenhe = 1", "", "");
    ASSERT_TRUE(RunUntilLogged("Lua function traceback not exists"));
    RunFrames(2);
    EXPECT_FALSE(mLog.Has("Begin to load shader"));
    EXPECT_THAT(LogFile(), testing::HasSubstr("Lua function traceback not exists"));
}

TEST_F(BootTest, AMissingReceiveFunctionIsLoggedAndEndsTheStart) {
    Boot("is_ios_shenhe = 1", "OnNetRecv = nil");
    // Waits for whatever error comes first and then checks that it names the missing function.
    ASSERT_TRUE(RunUntil([&] { return !mLog.Errors().empty(); }, std::chrono::seconds(20)));
    EXPECT_THAT(mLog.Errors()[0], testing::HasSubstr("OnNetRecv"));
    EXPECT_FALSE(mLog.Has("startLua end"));
}

TEST_F(BootTest, EngineErrorsAreForwardedOnceAndReported) {
    // Written before the boot, because the start reads this file.
    mPackage.Write("scriptspak/engineconfig.lua", "ConfigTable = {upload_runtime_error = 1, upload_lua_error = 1}");
    BootToStart();
    // Of the three lines just the last may be uploaded: the first is no error, and the second
    // carries the mark of the game's own log. In review mode the start asks the server nothing, so
    // the upload is its first request.
    EngineLog::Warning("only a warning");
    EngineLog::Error("[BLog] our own line");
    EngineLog::Error("a broken mesh");
    ASSERT_TRUE(RunUntilLogged("upload error log success"));
    ASSERT_EQ(mServer.Count("/error"), 1);
    EXPECT_THAT(mServer.Requests()[0].params.at("msg"), testing::HasSubstr("Error: a broken mesh\n"));
}

TEST_F(BootTest, ADamagedModelFileIsNamedWithItsReasonInTheGameLogOnce) {
    BootToStart();
    EXPECT_THAT(NamesOfADamagedModel(),
                ElementsAre(HasSubstr("(Error): Cannot load 'broken.gltf' of the bundle "
                                      "'model/npc/broken.ferro3d': it needs the extension X_y")));
}

TEST_F(BootTest, ADamagedModelFileIsNamedAndReportedOnceWhileEngineErrorsAreForwarded) {
    mPackage.Write("scriptspak/engineconfig.lua", "ConfigTable = {upload_runtime_error = 1, upload_lua_error = 1}");
    BootToStart();
    EXPECT_THAT(NamesOfADamagedModel(), ElementsAre(HasSubstr("it needs the extension X_y")));
    ASSERT_TRUE(RunUntilLogged("upload error log success"));
    // Gives a second report time to arrive before the count is checked.
    RunFrames(5);
    EXPECT_EQ(mServer.Count("/error"), 1);
}

TEST_F(BootTest, WithoutAMainCameraNothingStarts) {
    Boot();
    // Removed between the building of the scene and its first frame, and at once, so that the
    // camera is already gone when the start looks for it.
    DestroyImmediate(GameObject::FindWithTag("MainCamera"));
    RunFrames(3);
    EXPECT_THAT(mLog.Errors(), testing::ElementsAre("MainStart Start : find MainCamera failed "));
    EXPECT_FALSE(tClientProxy::instance);
}

}  // namespace
}  // namespace ferro
