/*
 * Opens the sample's gallery scene in both screen orientations, compares chosen pixels with the
 * colours its widgets should show, and then taps a button, types into an input field and leaves
 * the scene. Probes are given relative to the gallery's objects and go through their transforms
 * and the UI camera, so one table serves both orientations.
 */
#include "app/FirstScene.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/scene/GameObject.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "support/UiInput.h"
#include "ui/toolkit/UILabel.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {
namespace {

constexpr Color kCard{0.145f, 0.18f, 0.29f};
constexpr Color kGold{1, 0.78f, 0.36f};
constexpr Color kFrameBlue{0.227f, 0.329f, 0.588f};

/// What the screen must show at an offset from one of the gallery's objects.
struct Probe {
    // Looked up below the `Gallery` object.
    const char* path;
    // In the object's own units, so it is scaled along with the object.
    Vector2 offset;
    Color color;
};

// The fills stand at six tenths while the clock is held.
constexpr Probe kProbes[] = {
    {"Sprites/sliced", {}, kFrameBlue},
    {"Sprites/hollow", {}, kCard},
    {"Fills/sideways", {-15, 0}, kFrameBlue},
    {"Fills/sideways", {22, 0}, kCard},
    {"Fills/round", {15, 15}, kFrameBlue},
    {"Fills/round", {-15, 15}, kCard},
    {"Pictures/icon", {0, -34}, {0.157f, 0.451f, 0.294f}},
    {"Pictures/polygon", {}, kGold},
    {"Controls/Button", {-68, 0}, kGold},
    {"Clipping/Scroll", {0, 85}, kFrameBlue},
    {"Clipping/Scroll", {0, -142}, kCard},
    {"Clipping/Mask", {0, -52}, {0.157f, 0.451f, 0.294f}},
    {"Clipping/Mask", {54, -54}, kCard},
    {"List/Holder", {135, 100}, {0.078f, 0.102f, 0.173f}},
};

// Dereferences without a check, so the gallery must exist and contain the path.
Transform& Part(std::string_view path) {
    return *GameObject::Find("Gallery")->GetTransform().Find(path);
}

// Takes the offset from the object's space to the world and from there to the screen's pixels.
Vector2 OnScreen(std::string_view path, Vector2 offset = {}) {
    return GameUIManager::instance()->camera->WorldToScreenPoint(Part(path).TransformPoint({offset, 0}));
}

bool Holds(const Probe& probe) {
    const Vector2 point = OnScreen(probe.path, probe.offset);
    return IsColor(probe.color).Matches(ScreenPixel(RoundToInt(point.x), RoundToInt(point.y)));
}

/// The parameter says whether the screen is upright.
class GalleryTest : public testing::TestWithParam<bool> {};

TEST_P(GalleryTest, DrawsItsWidgetsAndAnswersATap) {
    const auto [width, height] = GetParam() ? std::pair(360, 720) : std::pair(720, 360);
    const TempFolder writable;
    const LogCapture log;
    // The size is given both here and to `Screen`, and both come before the scene is built.
    Application::Options = {BuildPath("sample/package"), writable.Path(), Variant::Phone, width, height, true};
    Screen::SetResolution(width, height);
    // The host's answer decides which scene the sample opens.
    Settings::Replace(Json::Parse(R"({"host": {"answers": {"GetSampleScene": "gallery"}}})"));
    BuildFirstScene();
    ASSERT_TRUE(RunUntil([&] { return log.Has("window\tgallery"); }));

    // First waits until the whole table matches in one and the same look, as the widgets may take
    // some frames to appear. The loop after it repeats the probes one by one, so that a failure
    // names its object.
    EXPECT_TRUE(RunUntil([] { return std::ranges::all_of(kProbes, Holds); }));
    for (const Probe& probe : kProbes) EXPECT_TRUE(Holds(probe)) << probe.path << ", x = " << probe.offset.x;

    // `OnScreen` gives a place on the screen, but `TapAt` expects one relative to the origin of
    // the UI, so that origin's place is taken off.
    TapAt(OnScreen("Controls/Button") - ToScreenPoint({}));
    for (int frame = 0; frame < 3; ++frame) RunFrameOf(0.2);
    EXPECT_EQ(Part("Controls/Button/Text").GetGameObject().GetComponent<UILabel>()->GetText(), "Pressed 1");

    // The tap gives the field the focus, without which the injected text would have no receiver.
    TapAt(OnScreen("Writing/Input") - ToScreenPoint({}));
    RunFrames(2);
    Input::Inject(TextEvent{"Hi 你好"});
    RunFrames(2);
    const Handle<UILabel> typed = Part("Writing/Input/Text").GetGameObject().GetComponent<UILabel>();
    EXPECT_EQ(typed->GetText(), "Hi 你好");
    // The text has five characters, but the space draws nothing: four glyphs with four corners
    // each make 16.
    EXPECT_EQ(typed->GetGeometry().verts.size(), 4 * 4);
    EXPECT_TRUE(typed->GetDrawCall());

    LuaScriptMgr::DoString("require('director').tell('leave')");
    RunFrames(2);
    EXPECT_FALSE(GameObject::Find("Gallery"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// `Bool()` yields false and true, which stand for 720x360 and 360x720.
INSTANTIATE_TEST_SUITE_P(BothWaysUp, GalleryTest, testing::Bool());

}  // namespace
}  // namespace ferro
