/*
 * Boots the sample game inside the test process, logs in, and then plays it with simulated taps,
 * drags and typing. Progress is judged from lines in the captured log and from values read out of
 * the game's Lua modules. Game time moves only as frames are run, so the helpers that wait do so
 * by running frames. Tests begin with StartAndLogIn, and whatever environment, server or folder a
 * test needs has to be set up before that call. An error in the log fails the test at teardown.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "app/FirstScene.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/host/PackagedFiles.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/UiInput.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {
namespace {

/// Plays the packed sample as a player would, from an empty writable area.
/// With FERRO_SAMPLE_SHOTS set to a folder it does so at full size, and saves pictures of the way there.
class SampleGameTest : public testing::Test {
protected:
    static constexpr double kStep = 0.05;
    // Counted in frames: 600 steps of 0.05 make 30 seconds of game time.
    static constexpr int kPatience = 600;

    void TearDown() override { EXPECT_THAT(mLog.Errors(), testing::IsEmpty()); }

    void StartAndLogIn(Variant variant = Variant::Phone, const std::string& package = BuildPath("sample/package")) {
        const bool isPhone = variant == Variant::Phone;
        // The height is half the width, so the screen is 240 by 120, or 1440 by 720 when pictures
        // are saved. Places given in pixels must be scaled to match.
        const int width = mShots ? 1440 : 240;
        Application::Options = {package, isPhone ? mWritable.Path() : "", variant, width, width / 2, true};
        Settings::Replace(Json::Parse(R"({"host": {"network": "wifi"}})"));
        Time::SetStep(kStep);
        BuildFirstScene();
        // With the clock held, so that no download times out.
        ASSERT_TRUE(isPhone || RunUntil([&] { return mLog.Has("startLua end"); }));
        Wait(0.2);
        Shoot("update");
        ASSERT_TRUE(Await("window\tlogin"));
        Wait(0.5);
        Type("Input", "a");
        Shoot("login");
        Tap("Set out");
        ASSERT_TRUE(Await("arrived\tmeadow"));
        Wait(1);
    }

    // The division is cut to whole frames: a wait of 1 runs 20 frames, and one shorter than a step
    // runs none.
    static void Wait(double seconds) { RunFrames(static_cast<int>(seconds / kStep)); }

    /// Gives the game time to get there, and then its workers and its server.
    [[nodiscard]] bool Await(const std::function<bool()>& done) {
        // The condition is asked before each frame, so one that already holds costs no game time.
        for (int frame = 0; frame < kPatience && !done(); ++frame) RunFrames(1);
        return RunUntil(done, std::chrono::seconds(20));
    }

    // Counts lines since the log capture began, not since this call. A line that was already
    // logged satisfies it at once, so waiting for a repeat needs a higher number of times.
    [[nodiscard]] bool Await(std::string_view line, int times = 1) {
        return Await([&] { return mLog.Count(line) >= times; });
    }

    // TapAt measures from the point whose pixel is ToScreenPoint({}), so that pixel is subtracted
    // first.
    static void TapPixel(Vector2 pixel) { TapAt(pixel - ToScreenPoint({})); }

    static void Tap(std::string_view widget) {
        const Handle<GameObject> object = GameObject::Find(widget);
        // A failed assertion here leaves only this helper. The failure is recorded, but the
        // calling test carries on.
        ASSERT_TRUE(object) << widget;
        TapPixel(GameUIManager::instance()->camera->WorldToScreenPoint(object->GetTransform().GetPosition()));
        Wait(0.25);
    }

    static void Type(std::string_view input, std::string text) {
        Tap(input);
        Input::Inject(TextEvent{std::move(text)});
        Wait(0.2);
    }

    static std::string Eval(const std::string& code) {
        // Only the first result is kept, which is why HeroPlace needs select(2, ...) to get at the
        // second coordinate.
        return LuaScriptMgr::DoString("return " + code).value().at(0).ToString();
    }

    static Vector2 HeroPlace() {
        return {std::stof(Eval("require('world.hero').getPlace()")),
                std::stof(Eval("select(2, require('world.hero').getPlace())"))};
    }

    // Map places are flat: their y becomes negative z on the ground at height 0, so {9, 15} is the
    // world point (9, 0, -15).
    static void TapGround(Vector2 place) { TapPixel(Camera::GetMain()->WorldToScreenPoint({place.x, 0, -place.y})); }

    [[nodiscard]] bool WalkTo(Vector2 place) {
        TapGround(place);
        // A pixel of the small screen is a sixth of a cell.
        const bool arrived = Await([&] { return glm::distance(HeroPlace(), place) < 0.5f; });
        // Arrival counts from half a cell away, so the hero may still be moving; these frames pass
        // even if he never arrived.
        Wait(0.3);
        return arrived;
    }

    void Shoot(std::string_view name) const {
        if (!mShots) return;
        LuaScriptMgr::DoString("FerroEngine.QualitySettings.antiAliasing = 4");
        // The new setting has to be in place before the frame that gets saved is drawn. It is put
        // back to 0 afterwards.
        RunFrameOf(0);
        Screen::SaveScreenshot(fmt::format("{}/{}.png", mShots, name));
        LuaScriptMgr::DoString("FerroEngine.QualitySettings.antiAliasing = 0");
    }

    // Null when the variable is unset, which selects the small screen and turns Shoot into a
    // no-op.
    const char* mShots = std::getenv("FERRO_SAMPLE_SHOTS");
    TempFolder mWritable;
    LogCapture mLog;
};

TEST_F(SampleGameTest, TheHeroFightsRidesAndTravels) {
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    EXPECT_TRUE(mLog.Has("playing offline"));
    EXPECT_TRUE(mLog.Has("near\tPippa"));
    EXPECT_FALSE(mLog.Has("near\tOrla"));

    ASSERT_TRUE(WalkTo({29.5f, 27.5f}));
    TapGround({31.5f, 29.5f});
    // Gold is compared as text. Fighting stops as soon as it differs from 120, or after ten rounds
    // of roughly 1.4 seconds each, so a fight without reward fails below instead of going on
    // forever.
    for (int round = 0; round < 10 && Eval("require('data.player').gold") == "120"; ++round) {
        Wait(0.8);
        Tap("whirl");
        Wait(0.35);
        Shoot(fmt::format("fight{}", round));
    }
    EXPECT_NE(Eval("require('data.player').gold"), "120");

    Wait(0.5);
    Tap("ram");
    ASSERT_TRUE(Await(
        [] { return GameObject::Find("Ride") && GameObject::Find("Ride")->GetTransform().GetChildCount() == 1; }));
    // The stream is in the way, so this leads over the bridge.
    TapGround({45.5f, 26.f});
    ASSERT_TRUE(Await([] { return HeroPlace().x > 39; }));
    // Checked just after he passes x 39: a y between 23 and 26 shows that his path took the
    // bridge.
    EXPECT_NEAR(HeroPlace().y, 24.5f, 1.5f);
    Shoot("ride");
    ASSERT_TRUE(WalkTo({48.5f, 24.f}));
    Shoot("mask");
    EXPECT_TRUE(mLog.Has("far\tPippa"));
    EXPECT_TRUE(mLog.Has("near\tOrla"));

    TapGround({54, 14.8f});
    ASSERT_TRUE(Await("arrived\thollow"));
    Wait(1);
    ASSERT_TRUE(WalkTo({22.5f, 17.5f}));
    Shoot("hollow");
    TapGround({9, 15});
    // The first arrival at the meadow was logged during login, so the return trip is the second.
    EXPECT_TRUE(Await("arrived\tmeadow", 2));
}

TEST_F(SampleGameTest, TheBagScrollsAndDressesTheHero) {
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    Tap("bag");
    ASSERT_TRUE(Await("window\tbag"));
    Wait(1);
    // Places in this test are written for a screen 1440 wide. At 240 the factor is 1/6, so the 84
    // between slots becomes 14 pixels.
    const float pixels = static_cast<float>(Screen::GetWidth()) / 1440;
    const Vector2 firstSlot = Vector2(-30, 160) * pixels, slot(84 * pixels, 0);
    TapAt(firstSlot);
    ASSERT_TRUE(Await("wearing\thelmet"));
    Wait(0.5);
    TapAt(firstSlot + slot);
    ASSERT_TRUE(Await("wearing\tarmour"));
    Wait(0.5);
    Shoot("bag");

    PressAt(Vector2(0, -150) * pixels);
    for (int y = -100; y <= 200; y += 50) DragTo(Vector2(0, y) * pixels);
    ReleaseAt(Vector2(0, 200) * pixels);
    Wait(3);
    TapAt(firstSlot);
    EXPECT_EQ(mLog.Count("item\t"), 3);
    // The last tap hits the same spot as the first. If both worn pieces are Knight's, a list that
    // had not scrolled would give 3 here.
    EXPECT_EQ(mLog.Count("item\tKnight's"), 2);
    Tap("cross");
    EXPECT_TRUE(WalkTo({24.5f, 29.f}));
}

TEST_F(SampleGameTest, AfterItsUpdateItChatsThroughTheServerAndOutlivesIt) {
    // Port 0 lets the system choose a free port, so the address has to be read from the server's
    // output. Waiting for the line break as well ensures that its first line is complete.
    ChildProcess server("ferro-sample-server", {BuildPath("sample/update"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("/config\n")) << server.Output();
    setenv("FERRO_SAMPLE_SERVER", server.Output().substr(0, server.Output().find('\n')).c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    EXPECT_TRUE(mLog.Has("These scripts have been updated."));
    EXPECT_TRUE(mLog.Has("Players online: 1"));

    // As markup, this size would be an error.
    Type("Input", R"(Hello :) <font size="x">!</font>)");
    Tap("Send");
    ASSERT_TRUE(Await("chat\tRobina\tHello :)"));
    EXPECT_FALSE(mLog.Has("playing offline"));
    Wait(0.3);
    Shoot("chat");

    server.Signal(SIGTERM);
    // No offline line had been logged before the server was stopped, as checked above, so this one
    // must come from losing it.
    ASSERT_TRUE(Await("playing offline"));
    Type("Input", "Anyone?");
    Tap("Send");
    EXPECT_TRUE(Await("chat\tRobina\tAnyone?"));
}

class SampleOnTheWebTest : public SampleGameTest, public testing::WithParamInterface<Variant> {};

TEST_P(SampleOnTheWebTest, ItPlaysOverHttpAndChatsThroughAWebSocket) {
    ChildProcess server("ferro-sample-server",
                        {BuildPath("sample/update"), "--web", BuildPath("sample/web"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("ws://")) << server.Output();
    const std::vector<std::string_view> addresses = Split(server.Output(), '\n');
    // A string_view promises no terminating zero, so each address is copied into a string before
    // it goes to setenv.
    setenv("FERRO_SAMPLE_SERVER", std::string(addresses.at(0)).c_str(), 1);
    setenv("FERRO_SAMPLE_SOCKET", std::string(addresses.at(1)).c_str(), 1);
    PackagedFiles::builtInFolder = BuildPath("sample/builtin");
    // The package comes from the same server: the first address, with /config replaced by /web,
    // takes the place of the local folder.
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(GetParam(), ReplaceAll(addresses[0], "/config", "/web")));
    EXPECT_TRUE(mLog.Has("Players online: 1"));
    EXPECT_FALSE(GameObject::Find("process_fg"));
    Shoot("web");

    // Sends through the script's connection directly, without the input box and the Send button.
    LuaScriptMgr::DoString("require('net.connection').send(require('net.messages').say, 'Hello from afar')");
    EXPECT_TRUE(Await("\tHello from afar"));
    EXPECT_FALSE(mLog.Has("playing offline"));
    server.Signal(SIGTERM);
    EXPECT_TRUE(Await("playing offline"));
}

// The last argument names the two runs Browser and MiniGame instead of by index; such names must
// be unique.
INSTANTIATE_TEST_SUITE_P(Variants, SampleOnTheWebTest, testing::Values(Variant::Browser, Variant::MiniGame),
                         [](const auto& test) { return test.param == Variant::Browser ? "Browser" : "MiniGame"; });

}  // namespace
}  // namespace ferro
