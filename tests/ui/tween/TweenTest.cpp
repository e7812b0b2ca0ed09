/*
 * Checks the easing curves as plain functions, then tweens running on objects in a scene. A frame
 * of a chosen length moves the tweens in one shared pass, and the tests read their values
 * afterwards. Most slides go from 0 to 100 in a second, so a position reads as a percentage of the
 * time played. Lua functions stand beside the C++ callbacks to check both ways of being told.
 */
#include <gmock/gmock.h>

#include "core/LuaScriptMgr.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Time.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ProcessState.h"
#include "support/UiScene.h"
#include "ui/tween/CameraTweens.h"
#include "ui/tween/TransformTweens.h"
#include "ui/tween/Tween.h"
#include "ui/tween/TweenVolume.h"
#include "ui/tween/WidgetTweens.h"

namespace ferro {
namespace {

using enum TweenType;
using testing::ElementsAre;

TEST(Easing, GivesKnownValues) {
    // The values outside the real types fall back to the sine curve that eases both ways, (1 -
    // cos(45°)) / 2 = 0.1464. Times are not clamped, so 1.2 squared gives 1.44, and the
    // exponential curves miss their ends slightly.
    const std::tuple<TweenType, float, float> cases[] = {
        {None, 0.25f, 0.1464f},          {TWEEN_EASING_MAX, 0.25f, 0.1464f}, {Sine_EaseIn, 0.5f, 0.2929f},
        {Quad_EaseIn, 1.2f, 1.44f},      {Cubic_EaseIn, 0.5f, 0.125f},       {Quart_EaseIn, 0.5f, 0.0625f},
        {Quint_EaseIn, 0.5f, 0.03125f},  {Expo_EaseIn, 1, 0.999f},           {Expo_EaseInOut, 0, 0.00049f},
        {Circ_EaseIn, 0.6f, 0.2f},       {Elastic_EaseOut, 0.5f, 1.0156f},   {Elastic_EaseIn, 0.75f, 0.0884f},
        {Back_EaseIn, 0.5f, -0.0877f},   {Back_EaseInOut, 0.25f, -0.0997f},  {Bounce_EaseOut, 0.25f, 0.4727f},
        {Bounce_EaseOut, 0.5f, 0.7656f}, {Bounce_EaseOut, 0.75f, 0.9727f},   {Bounce_EaseInOut, 0.5f, 0.5f}};
    for (const auto& [type, time, expected] : cases)
        EXPECT_NEAR(Tween::tweenTo(time, type), expected, 1e-4f) << static_cast<int>(type) << " at " << time;
}

TEST(Easing, EachFamilyRunsFromZeroToOneAndMirrorsItself) {
    // Types come in threes from 1 on: easing in, out, and both. The tolerance of 0.002 leaves room
    // for the exponential curves.
    for (int family = 1; family < 31; family += 3) {
        const auto ease = [&](int member, float time) { return Tween::tweenTo(time, TweenType(family + member)); };
        for (int member = 0; member < 3; ++member) {
            EXPECT_NEAR(ease(member, 0), 0, 0.002f) << family + member;
            EXPECT_NEAR(ease(member, 1), 1, 0.002f) << family + member;
        }
        for (const float time : {0.1f, 0.3f, 0.45f, 0.8f}) {
            // Easing out is easing in turned by half a turn, and the third member is its own
            // mirror image.
            EXPECT_NEAR(ease(1, time), 1 - ease(0, 1 - time), 0.002f) << family;
            EXPECT_NEAR(ease(2, time), 1 - ease(2, 1 - time), 0.002f) << family;
        }
    }
}

class TweenerTest : public testing::Test, public UiScene {
protected:
    /// A tween of a new object's x, from 0 to 100.
    Handle<TweenPosition> Slide(float duration) const {
        return TweenPosition::Begin(GameObject::Create(), duration, {100, 0, 0});
    }
    // Rounding hides small float errors, so places can be compared as whole numbers.
    static int X(Handle<TweenPosition> tween) { return RoundToInt(tween->GetValue().x); }
    // The source must return a function as its first value.
    static LuaFunction Function(std::string_view source) { return LuaFunction(LuaScriptMgr::DoString(source)->at(0)); }

    LogCapture log;
};

TEST_F(TweenerTest, StylesDelayAndClocks) {
    const auto once = Slide(1), loop = Slide(1), pingPong = Slide(1), delayed = Slide(1), scaled = Slide(1);
    loop->style = UITweener::Style::Loop;
    pingPong->style = UITweener::Style::PingPong;
    delayed->delay = 0.5f;
    scaled->ignoreTimeScale = false;
    // With time stopped only the tween that obeys the time scale stands still. The others run on
    // real time.
    Time::SetTimeScale(0);
    const auto places = [&] { return std::vector{X(once), X(loop), X(pingPong), X(delayed), X(scaled)}; };

    EXPECT_THAT(places(), testing::Each(0));
    RunFrameOf(0.7);
    // The frame has already run its pass, so this call must not move anything again.
    UITweener::UpdateTweener();
    EXPECT_THAT(places(), ElementsAre(70, 70, 70, 0, 0));
    RunFrameOf(0.6);
    // After 1.3 seconds the loop has wrapped to 30 and the ping-pong has turned back to 70. The
    // delayed tween was still at 0 after the first frame and now takes the whole step of 0.6.
    EXPECT_THAT(places(), ElementsAre(100, 30, 70, 60, 0));
    EXPECT_FALSE(once->IsEnabled());

    once->PlayReverse();
    RunFrameOf(0.9);
    // The ping-pong went down from 70 past 0 and came back up to 20. Toggling it therefore sends
    // it down, to 10 instead of 30.
    EXPECT_THAT(places(), ElementsAre(10, 20, 20, 100, 0));
    pingPong->Toggle();
    RunFrameOf(0.1);
    EXPECT_EQ(X(pingPong), 10);
}

TEST_F(TweenerTest, CallsBackInOrderAndSomeOnlyOnceAPlay) {
    const auto tween = Slide(0.1f);
    std::string calls;
    // The count is raised before the delegate reads it, so the first text says 1: the Lua function
    // comes first.
    tween->onFinishedCallBack = Function("scripted = 0 return function() scripted = scripted + 1 end");
    tween->onfinishedDelegate = [&] {
        calls += "delegate" + LuaScriptMgr::DoString("return scripted")->at(0).ToString();
    };
    tween->AddOnFinished([&] { calls += UITweener::current == tween ? " list" : " ?"; });
    tween->AddOnFinished([&] { calls += " once"; }, true);
    tween->onfinishedCallBack = [&](bool forward) { calls += forward ? " forward" : " back"; };

    RunFrameOf(0.2);
    EXPECT_EQ(std::exchange(calls, {}), "delegate1 list once forward");
    // Enabling a finished tween makes it finish again, but this is no new play. The Lua function
    // and the delegate stay quiet, and the entry added for one call is gone.
    tween->SetEnabled(true);
    RunFrameOf(0.2);
    EXPECT_EQ(std::exchange(calls, {}), " list forward");
    tween->PlayReverse();
    RunFrameOf(0.2);
    // Playing in reverse arms both again. The count is 2, so the Lua function was indeed skipped
    // in the round between.
    EXPECT_EQ(calls, "delegate2 list back");
}

TEST_F(TweenerTest, ThePassSurvivesWhatCallbacksDo) {
    const auto before = Slide(1), finishing = Slide(0.1f), victim = Slide(1), after = Slide(1);
    Handle<TweenPosition> added;
    finishing->onfinishedDelegate = [&] {
        // The victim comes later in the same pass, which must skip it and still reach the tween
        // behind it.
        DestroyImmediate(victim->GetGameObject());
        DestroyImmediate(finishing->GetGameObject());
        added = Slide(1);
    };
    finishing->AddOnFinished([] { FAIL() << "a destroyed tween calls nobody"; });
    RunFrameOf(0.25);
    // The tween added during the pass is moved in that same pass, so it stands at 25 like the
    // rest.
    EXPECT_THAT((std::vector{X(before), X(after), X(added)}), testing::Each(25));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(TweenerTest, AForgottenPassRunsAgainInAFrameOfTheSameNumber) {
    const auto tween = Slide(1);
    RunFrameOf(0.25);
    UITweener::UpdateTweener();
    EXPECT_EQ(X(tween), 25);
    // Dropping the kept state also forgets which frame was done and which tweens were running. The
    // pass runs again in the same frame, but only the tween made afterwards moves.
    test::ProcessState::Renew<std::shared_ptr<UITweener::Kept>>();
    const auto next = Slide(1);
    UITweener::UpdateTweener();
    EXPECT_EQ(X(tween), 25);
    EXPECT_GT(X(next), 0);
}

TEST_F(TweenerTest, CutsEndlessFinishing) {
    // Replaces the script's log function to catch the level and the text of the report.
    LuaScriptMgr::DoString("BLog = {LuaLog = function(level, text) reported = level .. text end}");
    const auto tween = Slide(0.1f);
    int calls = 0;
    tween->onfinishedCallBack = [&](bool) {
        ++calls;
        // Finishing from inside the finish callback would recurse without end. It is cut off after
        // the third call and reported at level 1.
        tween->OnFinishExcute();
    };
    RunFrameOf(0.2);
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(LuaScriptMgr::DoString("return reported")->at(0).ToString(),
                testing::StartsWith("1[Key path! error!]"));
}

TEST_F(TweenerTest, BeginReusesOnlyGroupZero) {
    const auto first = Slide(1);
    const Handle<GameObject> object = first->GetGameObject();
    first->PlayReverse();
    // The existing tween is reused and set to play forward again. A duration of 0 puts it at its
    // end at once and leaves it disabled.
    EXPECT_EQ(TweenPosition::Begin(object, 0, {5, 0, 0}), first);
    EXPECT_EQ(X(first), 5);
    EXPECT_EQ(first->GetDirection(), 1);
    EXPECT_FALSE(first->IsEnabled());
    first->tweenGroup = 1;
    // A tween in another group belongs to someone else's animation, so a new one is made beside
    // it. Without an object there is nothing to return.
    EXPECT_NE(TweenPosition::Begin(object, 1, {}), first);
    EXPECT_FALSE(TweenPosition::Begin({}, 1, {}));
}

TEST_F(TweenerTest, PropertyTweensReachTheirValues) {
    const auto swatch = AddSwatch(Color::White(), {}, 10);
    const Handle<GameObject> widget = swatch->GetGameObject(), eye = GameObject::Create(), goal = GameObject::Create();
    const auto lens = eye->AddComponent<Camera>();
    // The camera is there for its values, so it is kept from drawing over the scene.
    lens->SetEnabled(false);
    const auto source = eye->AddComponent<AudioSource>();
    goal->GetTransform().SetPosition({8, 0, 0});

    TweenColor::Begin(widget, 1, {0, 0, 1});
    TweenAlpha::Begin(rootObject, 1, 0);
    TweenWidth::Begin(widget, 1, 30);
    TweenHeight::Begin(widget, 1, 50);
    // The target is set as plain angles because a rotation cannot tell 540 degrees from 180.
    // Halfway must be 270, not 90.
    TweenRotation::Begin(widget, 1, {})->to = {0, 0, 540};
    TweenScale::Begin(widget, 1, Vector3(2))->method = Back_EaseOut;
    TweenFOV::Begin(eye, 1, 20);
    TweenOrthoSize::Begin(eye, 1, 1)->UpdateCB(Function("return function(size) seen = size end"));
    TweenVolume::Begin(eye, 1, 0);
    // Without a start transform the move begins where the object stands, at 0, and is halfway to 8
    // after half the time.
    TweenTransform::Begin(eye, 1, {}, goal->GetTransform());
    const auto silent = TweenVolume::Begin(goal, 1, 0);
    // Two frames add up to half a second, so linear tweens stand halfway. Two also show that the
    // missing audio source is reported once, not on each frame.
    RunFrameOf(0.25);
    RunFrameOf(0.25);

    EXPECT_EQ(swatch->GetColor(), (Color{0.5f, 0.5f, 1}));
    EXPECT_EQ(rootPanel->GetAlpha(), 0.5f);
    EXPECT_EQ(swatch->GetLocalSize(), Vector2(20, 30));
    EXPECT_NEAR(widget->GetTransform().GetLocalEulerAngles().z, 270, 0.01f);
    // This curve overshoots: at half time it is at 1.0877, so the scale is 1 + 1.0877, already
    // beyond its goal of 2.
    EXPECT_NEAR(widget->GetTransform().GetLocalScale().x, 2.0877f, 1e-3f);
    EXPECT_EQ(lens->fieldOfView, 40);
    EXPECT_EQ(lens->orthographicSize, 3);
    EXPECT_EQ(LuaScriptMgr::DoString("return seen")->at(0).ToNumber(), 3);
    EXPECT_EQ(source->GetVolume(), 0.5f);
    EXPECT_EQ(eye->GetTransform().GetPosition().x, 4);
    EXPECT_FALSE(silent->IsEnabled());
    EXPECT_EQ(log.Count("TweenVolume needs an AudioSource"), 1);
}

}  // namespace
}  // namespace ferro
