/*
 * Runs the browser and mini-game variants of the client against a local update server that also
 * serves a web folder. The fixture's tests boot the client in the test process on private copies
 * of the sample, so a test can break a file before it calls Boot; BootToStart also waits for the
 * scripts to start. They read the result from the progress bar, its line of text, the scripts and
 * the log. The last two tests start the real program instead and judge it by its output and exit
 * code.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "app/FirstScene.h"
#include "core/LuaLoader.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/engine/scene/Scene.h"
#include "platform/host/HostActivity.h"
#include "platform/host/PackagedFiles.h"
#include "server/UpdateServer.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "support/ChildProcess.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/controls/UISlider.h"
#include "ui/screens/FirstScreenCtrlProgress.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

constexpr const char* kPlatform = R"(PlatformTable = {common = {
    remote_version_url = "unused", luaLoadingPercentage = 0.3,
    FirstLoadingDesc = {"one", "two", "three"}, SecondLoadingDesc = {"again"}}})";

std::string WebRootOf(const UpdateServer& server) {
    return ReplaceAll(server.GetConfigUrl(), "/config", "/web");
}

/// The sample as it is published, with scripts that do nothing and so leave the progress screen up.
class VariantsTest : public testing::Test {
protected:
    VariantsTest() {
        fs::copy(BuildPath("sample/web"), mSite.Path(), fs::copy_options::recursive);
        fs::copy(BuildPath("sample/builtin"), mBuiltIn.Path(), fs::copy_options::recursive);
        // These writes come after the copies, which fail when they meet a file that already
        // exists.
        mSite.Write("platform/platform.lua", kPlatform);
        mBuiltIn.Write("platform/platform.lua", kPlatform);
        const Bytes scripts = WriteZip({{"lua_source/core/global.lua", ToBytes("traceback = debug.traceback")},
                                        {"lua_source/main.lua", ToBytes("function update() end OnNetRecv = update")}});
        // Every archive gets the same scripts, so it does not matter which ones the client
        // fetches.
        for (const auto& file : fs::recursive_directory_iterator(mSite.Path())) {
            if (file.path().extension() == ".pak")
                mSite.Write(fs::relative(file, mSite.Path()).string(), AsText(scripts));
        }
    }

    // BuildFirstScene takes no arguments, so the options and the built-in folder are set as static
    // values before it runs. The awaited line also comes when no scripts can be fetched, which
    // lets the failure tests use this.
    void Boot(Variant variant) {
        Application::Options = {WebRootOf(mServer), "", variant, 320, 160, true};
        PackagedFiles::builtInFolder = mBuiltIn.Path();
        BuildFirstScene();
        ASSERT_TRUE(RunUntil([&] { return mLog.Has("tClientProxy_Reload_begin"); }));
    }

    void BootToStart(Variant variant) {
        Boot(variant);
        ASSERT_TRUE(RunUntil([&] { return mLog.Has("startLua end"); }));
    }

    static std::string Eval(const std::string& code) { return LuaScriptMgr::DoString(code).value().at(0).ToString(); }
    static UILabel& Line() { return *GameObject::Find("sliderLabel")->GetComponent<UILabel>(); }
    static float Bar() { return GameObject::Find("process_fg")->GetComponent<UISlider>()->GetValue(); }

    // These folders must stay above mServer, whose initializer takes mSite's path. The server is
    // made while the folder is still empty; the constructor's body fills it afterwards.
    TempFolder mSite, mBuiltIn;
    UpdateServer mServer{BuildPath("sample/update"), 0, "", mSite.Path()};
    LogCapture mLog;
};

TEST_F(VariantsTest, TheRuntimeAndTheScriptsShareTheBarWhichGoesWithTheFirstScene) {
    BootToStart(Variant::Browser);
    EXPECT_EQ(Line().GetText(), "one");
    RunFrameOf(0.1);
    EXPECT_NEAR(Bar(), 0.35, 0.001);
    EXPECT_EQ(Line().GetText(), "two");

    // The steps build on each other. The expected values are those of adding to the bar and
    // keeping it between 0 and 1: 0.35 + 0.5 is 0.85, 0.85 + 9 stops at 1 and 1 - 9 at 0. Of the
    // three tips, the last belongs to the upper end of the bar and the first to its start.
    for (const auto& [given, shown] : {std::pair{0.5, 0.85}, {9.0, 1.0}, {-9.0, 0.0}}) {
        LuaScriptMgr::DoString(fmt::format("Util.LuaSetFirstScreenCtrlProgress({})", given));
        RunFrameOf(0.2);
        EXPECT_NEAR(Bar(), shown, 0.001);
        EXPECT_EQ(Line().GetText(), shown > 0 ? "three" : "one");
    }
    EXPECT_TRUE(LuaLoader::GetInstance().ReloadPak());
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());

    LuaScriptMgr::DoString("Util.LuaSetFirstScreenErrorState('')");
    EXPECT_EQ(Line().GetText(), "未定义错误");
    LuaScriptMgr::DoString("Util.LuaSetFirstScreenErrorState('no login')");
    RunFrames(1);
    EXPECT_EQ(Line().GetText(), "no login");
    EXPECT_EQ(Line().GetColor(), (Color{1, 0, 0, 1}));

    Scene::Replace("field");
    RunFrames(1);
    EXPECT_FALSE(GameObject::Find("process_fg") || FirstScreenCtrlProgress::Instance);
    // With the screen gone there is no line to show it on, so the text must end up in the log, as
    // the one error of the whole test.
    LuaScriptMgr::DoString("Util.LuaSetFirstScreenErrorState('too late')");
    EXPECT_THAT(mLog.Errors(), testing::ElementsAre(HasSubstr("too late")));
}

TEST_F(VariantsTest, ALaterStartHasOtherTips) {
    // Must be stored before the start, which picks between the two lists of tips.
    PlayerPrefsAdapter::SetInt("FirstEnter", 1);
    BootToStart(Variant::Browser);
    EXPECT_EQ(Line().GetText(), "again");
}

TEST_F(VariantsTest, ScriptsThatCannotBeFetchedLeaveTheErrorAndAWayToRestart) {
    Settings::Replace(Json::Parse(R"({"minigame": {"confirm": true}})"));
    fs::remove_all(mSite / "scriptspak");
    // Not BootToStart, which would wait for a start that does not come without scripts.
    Boot(Variant::Browser);
    RunFrames(2);
    EXPECT_EQ(Line().GetText(), "下载Lua文件失败, 请检查网络连接是否正常");

    const Handle<GameObject> link = GameObject::Find("restartRLabel");
    UIEventListener::Get(*link)->onClick(link);
    EXPECT_TRUE(HostActivity::IsRestartRequested());
}

TEST_F(VariantsTest, ABrokenEngineConfigurationIsShown) {
    // An assignment without a value does not compile.
    mBuiltIn.Write("scriptspak/engineconfig.lua", "ConfigTable = ");
    Boot(Variant::Browser);
    RunFrames(2);
    EXPECT_EQ(Line().GetText(), "读取EngineConfig文件失败, 请检查网络连接是否正常");
}

TEST_F(VariantsTest, AMiniGameHasItsHostsFactsTimersAndVisibility) {
    Settings::Replace(Json::Parse(R"({"host": {"deviceModel": "M1"}, "minigame": {"brand": "B", "scene": 5}})"));
    BootToStart(Variant::MiniGame);
    EXPECT_EQ(Eval("return TDevice.GetInstance():getDeviceModel()"), "B M1");
    EXPECT_EQ(Eval("return Util.GetResPlatform(true) .. ' ' .. Util.GetWXPlatform()"), "minigame android");

    // The last argument is how long a timer runs in milliseconds, and 0 sets no end. endless is
    // declared on a line of its own so that its function can clear it by name.
    LuaScriptMgr::DoString(R"(
        seen = ""
        local function note(mark) return function() seen = seen .. mark end end
        Util.OnMinigameHideCallback(note("hide "))
        Util.OnMinigameShowCallback(note("show "))
        Util.SetJsInterval(100, note("a"), 250)
        local endless
        endless = Util.SetJsInterval(450, function() note("b")() Util.ClearJsInterval(endless) end, 0))");
    Application::SetPaused(true);
    Application::SetPaused(false);
    // 1200 ms in steps of 60. The first timer is due at 100 and 200 ms and ends at 250, which
    // gives "aa"; the second is due at 450 and clears itself, or it would come again at 900.
    for (int frame = 0; frame < 20; ++frame) RunFrameOf(0.06);
    EXPECT_EQ(Eval("return seen"), "hide show aab");
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());
}

TEST(VariantsProgramTest, TheSamplePlaysFromItsServerAndWritesNothing) {
    const UpdateServer server(BuildPath("sample/update"), 0, "", BuildPath("sample/web"));
    const TempFolder home;
    setenv("FERRO_SAMPLE_SERVER", server.GetConfigUrl().c_str(), 1);
    // Both runs share this empty folder as their data home, so anything they stored there would
    // show at the end.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    for (const char* variant : {"browser", "minigame"}) {
        ChildProcess client("ferro-client",
                            {"--variant", variant, "--package", WebRootOf(server), "--settings",
                             BuildPath("sample/builtin/settings.json"), "--headless", "--size", "96x48"});
        ASSERT_TRUE(client.AwaitOutput("These scripts have been updated.")) << client.Output();
        // An exit code of 0 shows that the client handles the signal and ends in its own way, as
        // the default action would kill it.
        client.Signal(SIGTERM);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_THAT(client.Output(), testing::Not(HasSubstr("(Error)")));
    }
    EXPECT_TRUE(fs::is_empty(home.Path()));
}

TEST(VariantsProgramTest, ARefusedSettingOfTheWebPathsEndsWithOneLineThatNamesIt) {
    const UpdateServer server(BuildPath("sample/update"), 0, "", BuildPath("sample/web"));
    const TempFolder folder;
    setenv("FERRO_SAMPLE_SERVER", server.GetConfigUrl().c_str(), 1);
    // Read where the paths are set, before the log is open; the client opens it to say why it ends.
    const std::string settings = folder.Write(
        "settings.json", fmt::format(R"({{"builtin_resources": "{}", "local_test_addresses": "127.0.0.1"}})",
                                     BuildPath("sample/builtin")));
    // The frame limit keeps the test from waiting for ever should the setting be accepted.
    ChildProcess client("ferro-client", {"--variant", "browser", "--package", WebRootOf(server), "--settings", settings,
                                         "--headless", "--size", "96x48", "--frames", "30"});
    EXPECT_EQ(client.AwaitExit(), 2);
    EXPECT_THAT(client.Output(),
                testing::EndsWith(
                    fmt::format("ferro-client: {}: local_test_addresses: expected a list, found a text\n", settings)));
}

}  // namespace
}  // namespace ferro
