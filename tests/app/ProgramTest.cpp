#include <gmock/gmock.h>

#include <csignal>

#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/render/Image.h"
#include "support/ChildProcess.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class ProgramTest : public testing::Test {
protected:
    ChildProcess StartSample(std::vector<std::string> options) const {
        options.insert(options.begin(), {"--package", BuildPath("sample/package"), "--writable", mFolder / "writable",
                                         "--headless", "--size", "96x48"});
        return {"ferro-client", std::move(options)};
    }

    TempFolder mFolder;
};

TEST_F(ProgramTest, TheSampleStartsDrawsAndStops) {
    ChildProcess client = StartSample({"--frames", "20", "--step", "0.001", "--screenshot", mFolder / "last.png"});
    ASSERT_EQ(client.AwaitExit(), 0) << client.Output();
    EXPECT_THAT(client.Output(), ContainsRegex(": start\n.*: OnCreateUiManager\n.*: scene\tlogin\n.*: Stop\n"));

    const Image last = Image::Decode(ReadFile(mFolder / "last.png").value());
    EXPECT_EQ(last.width, 96);
    // The curtain, which has had no time to open.
    EXPECT_THAT(last.At(0, 0).ToColor(), IsColor({0.12f, 0.1f, 0.22f}));
}

TEST_F(ProgramTest, WithItsServerTheSampleUpdatesItselfOnce) {
    ChildProcess server("ferro-sample-server", {BuildPath("sample/update"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("/config\n")) << server.Output();
    setenv("FERRO_SAMPLE_SERVER", server.Output().substr(0, server.Output().find('\n')).c_str(), 1);

    for (const bool isFirstStart : {true, false}) {
        ChildProcess client = StartSample({});
        ASSERT_TRUE(client.AwaitOutput("These scripts have been updated.")) << client.Output();
        client.Signal(SIGTERM);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_EQ(client.Output().find("Enter State: FileDownload") != std::string::npos, isFirstStart);
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    }
    server.Signal(SIGTERM);
    EXPECT_EQ(server.AwaitExit(), 0);
}

TEST_F(ProgramTest, APlayedGameStillStartsWhenItsScriptPackagesAreGone) {
    ChildProcess server("ferro-sample-server", {BuildPath("sample/update"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("/config\n")) << server.Output();
    setenv("FERRO_SAMPLE_SERVER", server.Output().substr(0, server.Output().find('\n')).c_str(), 1);
    const auto expectTheGameToStart = [&] {
        ChildProcess client = StartSample({});
        EXPECT_TRUE(client.AwaitOutput("These scripts have been updated."));
        client.Signal(SIGTERM);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    };
    expectTheGameToStart();

    std::filesystem::remove_all(mFolder / "writable/scriptspak_source");
    expectTheGameToStart();

    // As if an update had brought a newer package of that name, whose file was then lost.
    Application::Options.writablePath = mFolder / "writable";
    WebGL_Confing::Init();
    sqlite3* db = nullptr;
    ASSERT_TRUE(SQLTools::OpenOrCreateDB(db, "pack/rawpack/update_res.bvdb", false));
    EXPECT_TRUE(SQLTools::ExecuteChange(db, "INSERT INTO update_file_info(path,version,md5) VALUES(?,?,'')",
                                        {"/scriptspak/android/game.pak", 99}));
    SQLTools::CloseDB(db);
    expectTheGameToStart();

    // The update's own package, which the update has to bring again.
    std::filesystem::remove(mFolder / "writable/scriptspak/android/news.pak");
    expectTheGameToStart();
    server.Signal(SIGTERM);
}

TEST_F(ProgramTest, EverySceneOfTheSamplePlaysWithoutAnError) {
    for (const auto& script : std::filesystem::directory_iterator(FERRO_SAMPLE_SCENES)) {
        const std::string scene = script.path().stem();
        const std::string settings =
            mFolder.Write("settings.json", R"({"host": {"answers": {"GetSampleScene": ")" + scene + "\"}}}");
        ChildProcess client = StartSample({"--frames", "120", "--step", "0.03", "--settings", settings});
        EXPECT_EQ(client.AwaitExit(), 0) << client.Output();
        EXPECT_THAT(client.Output(), HasSubstr(": scene\t" + scene));
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    }
}

TEST_F(ProgramTest, SignalsRunTheQuitSequence) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ChildProcess client = StartSample({});
        ASSERT_TRUE(client.AwaitOutput("startLua end")) << client.Output();
        const auto before = std::chrono::steady_clock::now();
        client.Signal(signal);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
        EXPECT_THAT(client.Output(), ContainsRegex(": Stop\n.*OnQuitGame_end"));
    }
}

TEST_F(ProgramTest, BadOptionsEndWithOneLine) {
    const std::vector<std::string> cases[] = {
        {"--package", mFolder.Path()},
        {"--settings", mFolder.Write("broken.json", "{")},
        {"--writable", mFolder.Write("file", "")},
        {"--size", "100"},
        {"--size", "0x5"},
        {"--variant", "watch"},
        {"--variant", "browser"},
        {"--frames", "0"},
        {"--step", "nan"},
        {"--unknown"},
    };
    for (const std::vector<std::string>& options : cases) {
        ChildProcess client = StartSample(options);
        EXPECT_EQ(client.AwaitExit(), 2) << options[0];
        EXPECT_THAT(client.Output(), testing::MatchesRegex("ferro-client: [^\n]+\n"));
    }
}

}  // namespace
}  // namespace ferro
