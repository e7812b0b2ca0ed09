/*
 * Plays small clips on a body with two bones, Hip and Arm, and checks the pose and the clock
 * against figures worked out by hand. The Playback fixture loads clips, controllers and a template
 * from an in-memory bundle, and its tests drive the body through either a ClipPlayer or an
 * Animator. Calls choose a state, RunFrameOf lets a given time pass, and the bones are then read
 * back through Hip and ArmYaw. KeyTrack sampling and the refusal of faulty files are checked
 * without the fixture.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Template.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

constexpr float kClose = 1e-3f;

class Playback : public testing::Test {
protected:
    void SetUp() override {
        // A key row is a time followed by x, y and z. So walk carries Hip 10 units along x in one
        // looping second, jump lifts it 8 units in two seconds without looping, and turn yaws Arm
        // once round in a second. The template has no Tail, so walk also carries a track that
        // finds no bone. The expected numbers in the tests all rest on these values.
        mBundle = OpenBundle({
            {"walk.clip.json", R"({"loop": true, "frameRate": 10, "bones": {
                "Hip": {"position": [[0, 0, 0, 0], [1, 10, 0, 0]]}, "Tail": {"scale": [[0, 2, 2, 2]]}}})"},
            {"jump.clip.json", R"({"bones": {"Hip": {"position": [[0, 0, 0, 0], [2, 0, 8, 0]]}}})"},
            {"turn.clip.json", R"({"bones": {"Arm": {"rotation": [[0, 0, 0, 0], [1, 0, 360, 0]]}}})"},
            {"hero.controller.json", R"({"layers": [
                {"states": [{"name": "walk", "clip": "walk"}, {"name": "jump", "clip": "jump"},
                            {"name": "leap", "slot": "leap_tmp"}]},
                {"weight": 0.5, "states": [{"name": "null"}, {"name": "turn", "clip": "turn"}]}]})"},
            {"agile.override.json", R"({"controller": "hero", "clips": {"leap_tmp": "jump"}})"},
            {"body.template.json", R"({"children": [{"name": "Hip", "children": [{"name": "Arm"}]}]})"},
        });
        mBody = mBundle->Load<Template>("body")->Instantiate();
    }

    Ref<AnimationClip> Clip(std::string_view name) { return mBundle->Load<AnimationClip>(name); }
    Vector3 Hip() { return mBody->GetTransform().Find("Hip")->GetLocalPosition(); }
    float ArmYaw() { return mBody->GetTransform().Find("Hip/Arm")->GetLocalEulerAngles().y; }

    // The hero controller starts in walk on layer 0 and in the clipless state null on layer 1, so
    // a test that plays nothing itself sees Hip walk at 10 units a second.
    Animator& AddAnimator() {
        Animator& animator = *mBody->AddComponent<Animator>();
        animator.SetController(mBundle->Load<AnimatorController>("hero"));
        return animator;
    }

    Ref<Bundle> mBundle;
    Handle<GameObject> mBody;
};

TEST(KeyTrack, InterpolatesEachWay) {
    const std::vector<float> times{1, 3};
    EXPECT_EQ(KeyTrack(times, {Vector4(2), Vector4(6)}, Interpolation::Step).Sample(2.9f).x, 2);
    const KeyTrack linear(times, {Vector4(2), Vector4(6)}, Interpolation::Linear);
    EXPECT_EQ(linear.Sample(0).x, 2);
    // Time 1.5 is a quarter of the way from 1 to 3, so the value is 2 + 0.25 * 4 = 3. Times
    // outside the keys take the nearest key's value.
    EXPECT_EQ(linear.Sample(1.5f).x, 3);
    EXPECT_EQ(linear.Sample(9).x, 6);
    // The square of the time, with its slopes.
    const KeyTrack cubic(times, {Vector4(0), Vector4(1), Vector4(2), Vector4(6), Vector4(9), Vector4(0)},
                         Interpolation::Cubic);
    // Each cubic key takes three values: incoming slope, value, outgoing slope. Between the keys 1
    // and 9 the slopes 2 and 6 are used, scaled by the two seconds between them, which gives 1.5
    // squared; the outermost slopes, both 0, play no part.
    EXPECT_FLOAT_EQ(cubic.Sample(1.5f).x, 2.25f);
}

TEST_F(Playback, ClipPlayerWrapsAsItIsTold) {
    // At speed 2 the two frames move the clip by 0.5 and 0.75 seconds, to 1.25 in all. Default
    // follows the clip's own loop to 0.25, Once stops at the end, PingPong comes back to 0.75, and
    // ClampForever holds the end while still counting as playing.
    const struct {
        WrapMode mode;
        float x;
        bool playing;
    } cases[] = {{WrapMode::Default, 2.5f, true},
                 {WrapMode::Once, 10, false},
                 {WrapMode::PingPong, 7.5f, true},
                 {WrapMode::ClampForever, 10, true}};
    ClipPlayer& player = *mBody->AddComponent<ClipPlayer>();
    player.SetDefaultClip(Clip("walk"));
    player.GetState("walk")->speed = 2;
    for (const auto& [mode, x, playing] : cases) {
        player.SetWrapMode(mode);
        // Without the stop, a case would go on from the time the one before it had reached.
        player.Stop();
        ASSERT_TRUE(player.Play());
        RunFrameOf(0.5 / 2);
        // Playing a clip that already plays must not rewind it: a restart here would put the
        // looping case at 7.5 instead of 2.5. Once is left out because its expected end is a stop.
        if (playing) player.Play();
        RunFrameOf(0.75 / 2);
        EXPECT_NEAR(Hip().x, x, kClose) << static_cast<int>(mode);
        EXPECT_EQ(player.IsPlaying(), playing);
    }
}

TEST_F(Playback, ACutPlaysItsFramesAndLeadsBackToTheFirst) {
    ClipPlayer& player = *mBody->AddComponent<ClipPlayer>();
    // Frames 2 to 6 at 10 a second last 0.4 seconds, and the final true adds one more frame that
    // leads back to the first, hence 0.5.
    player.AddClipFrames(Clip("walk"), "step", 2, 6, true);
    EXPECT_NEAR(player.GetClip("step")->GetLength(), 0.5f, kClose);
    player.PlayClip("step");
    RunFrameOf(0.1);
    EXPECT_NEAR(Hip().x, 3, kClose);
    RunFrameOf(0.35);
    // At 0.45 the cut is halfway between its last frame, where x is 6, and the added return to its
    // first, where x is 2.
    EXPECT_NEAR(Hip().x, 4, kClose);

    LogCapture log;
    EXPECT_FALSE(player.PlayClip("fly"));
    EXPECT_TRUE(log.Has("has no clip 'fly'"));
    // Losing the clip in mid-play must end the playback at the next frame rather than leave the
    // player holding a dead clip.
    DestroyImmediate(player.GetClip("step"));
    RunFrames(1);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Playback, ACopyPlaysByItselfOnItsOwnBones) {
    mBody->AddComponent<ClipPlayer>()->SetDefaultClip(Clip("walk"));
    const Handle<GameObject> copy = Instantiate(*mBody);
    RunFrameOf(0.5);
    // Nobody calls Play on either body, yet half a second takes the copy's Hip to 5, and the
    // original's Hip must not move with it.
    EXPECT_NEAR(copy->GetTransform().Find("Hip")->GetLocalPosition().x, 5, kClose);
    EXPECT_EQ(Hip().x, 0);

    // The keys are angles and are blended as angles: three quarters of 360 is 270. As rotations, 0
    // and 360 are the same, and the arm would not turn at all.
    Clip("turn")->SampleAnimation(*mBody, 0.75f);
    EXPECT_NEAR(ArmYaw(), 270, 0.1f);
}

TEST_F(Playback, NormalizedTimeCountsPassesAndFollowsTheSpeed) {
    Animator& animator = AddAnimator();
    animator.SetSpeed(2);
    RunFrameOf(0.75);
    // Speed 2 makes 1.5 seconds of a one-second clip. The whole part counts finished passes, and
    // the fraction, 0.5, gives the pose.
    EXPECT_NEAR(animator.GetCurrentState(0)->normalizedTime, 1.5f, kClose);
    EXPECT_NEAR(Hip().x, 5, kClose);

    animator.Play("jump", 0, 0.75f);
    // Advancing by zero writes the pose of the new state without moving the clock: 0.75 of two
    // seconds is 1.5, where y is 6.
    animator.Advance(0);
    EXPECT_NEAR(Hip().y, 6, kClose);
    // With no time given, a state that already plays goes on from 0.75. One more second of clip
    // time adds half a pass, and jump, which does not loop, holds its last height past 1.
    animator.Play("jump");
    RunFrameOf(0.5);
    EXPECT_NEAR(animator.GetCurrentState(0)->normalizedTime, 1.25f, kClose);
    EXPECT_NEAR(Hip().y, 8, kClose);

    animator.Restart();
    EXPECT_EQ(animator.GetCurrentState(0)->name, "jump");
    EXPECT_EQ(animator.GetCurrentState(0)->normalizedTime, 0);
    EXPECT_EQ(HashStateName("123456789"), static_cast<int32_t>(0xCBF43926));
}

TEST_F(Playback, ACrossFadeBlendsAndMayBeCutShortWithoutAJump) {
    Animator& animator = AddAnimator();
    // The length and the offset are in seconds. After 0.1 the jump stands at 1.0 of its 2 seconds,
    // where y is 4, and has a weight of 0.1 / 0.4, so the pose is 0.75 * 1 in x and 0.25 * 4 in y.
    // Until the fade ends, walk remains the current state.
    animator.CrossFade("jump", 0.4f, 0, 0.9f);
    RunFrameOf(0.1);
    EXPECT_EQ(animator.GetCurrentState(0)->name, "walk");
    EXPECT_NEAR(animator.GetNextState(0)->normalizedTime, 0.5f, kClose);
    EXPECT_NEAR(glm::distance(Hip(), Vector3(0.75f, 1, 0)), 0, kClose);

    // A new fade starts from the blended pose as it stands, so the bones do not move at the moment
    // of the change. Walk begins again from zero, and 0.25 seconds later it alone sets the pose.
    animator.CrossFade("walk", 0.2f);
    animator.Advance(0);
    EXPECT_NEAR(glm::distance(Hip(), Vector3(0.75f, 1, 0)), 0, kClose);
    RunFrameOf(0.25);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(glm::distance(Hip(), Vector3(2.5f, 0, 0)), 0, kClose);
}

TEST_F(Playback, AnUpperLayerCoversByItsWeightAndLeavesTheRestPoseBehind) {
    Animator& animator = AddAnimator();
    // No layer is named, so the state is found on layer 1. A quarter turn of 90 degrees at weight
    // 0.5 gives 45, while Hip, which turn does not animate, still follows layer 0.
    animator.Play("turn");
    RunFrameOf(0.25);
    EXPECT_NEAR(ArmYaw(), 45, 0.1f);
    EXPECT_NEAR(Hip().x, 2.5f, kClose);
    // The null state has no clip, so nothing drives Arm any longer, and it must return to its rest
    // pose instead of keeping the last angle.
    animator.Play("null");
    RunFrames(1);
    EXPECT_NEAR(ArmYaw(), 0, 0.1f);
}

TEST_F(Playback, AnOverrideFillsASlotWhileItPlays) {
    Animator& animator = AddAnimator();
    const Ref<AnimatorController> original = animator.GetController();
    const Ref<OverrideController> overrides = MakeAsset<OverrideController>(*original);
    animator.SetController(overrides);
    animator.Play("leap");
    RunFrameOf(0.25);
    EXPECT_EQ(overrides->GetClips()[2]->GetName(), "leap_tmp");

    const Ref<Asset> late = Clip("jump")->Clone();
    EXPECT_FALSE(overrides->SetOverride("fly_tmp", Cast<AnimationClip>(late)));
    EXPECT_TRUE(overrides->SetOverride("leap_tmp", Cast<AnimationClip>(late)));
    EXPECT_EQ(original->GetClips()[2]->GetName(), "leap_tmp");
    DestroyImmediate(original);
    // Only 0.75 seconds have passed, yet y is 4, which jump reaches at 1.0. The state keeps its
    // normalized time of 0.25 when the clip arrives; that is 0.5 seconds of the two-second jump,
    // and this frame adds the rest.
    RunFrameOf(0.5);
    EXPECT_NEAR(Hip().y, 4, kClose);

    // When the overriding clip is destroyed, the slot falls back to its own placeholder; when the
    // controller itself is destroyed, the animator has no state at all.
    DestroyImmediate(late);
    RunFrames(1);
    EXPECT_EQ(overrides->GetClips()[2]->GetName(), "leap_tmp");
    DestroyImmediate(overrides);
    RunFrames(1);
    EXPECT_FALSE(animator.GetCurrentState(0));

    animator.SetController(mBundle->Load<AnimatorController>("agile"));
    animator.Play("leap");
    EXPECT_EQ(animator.GetCurrentState(0)->length, 2);
}

TEST_F(Playback, DisablingHoldsTheStateAndDeactivatingResetsIt) {
    Animator& animator = AddAnimator();
    animator.Play("jump", 0, 0.5f);
    animator.SetEnabled(false);
    RunFrameOf(0.5);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.GetCurrentState(0)->normalizedTime, 0.5f);
    // Disabling the component only stops its clock, but deactivating the whole object sends the
    // layer back to its first state.
    mBody->SetActive(false);
    mBody->SetActive(true);
    EXPECT_EQ(animator.GetCurrentState(0)->name, "walk");
}

TEST_F(Playback, CullingSavesBonesOrTheClockWhileUnseen) {
    Animator& animator = AddAnimator();
    mBody->AddComponent<MeshRenderer>();
    animator.SetCullingMode(AnimatorCulling::CullTransformUpdates);
    RunFrameOf(0.1);
    RunFrameOf(0.1);
    // Only the first frame moved the bones, to 1. The clock ran through both, which is why it
    // stands at 0.2 below, where complete culling stops it too.
    EXPECT_NEAR(Hip().x, 1, kClose);
    animator.SetCullingMode(AnimatorCulling::CullCompletely);
    RunFrameOf(0.1);
    EXPECT_NEAR(animator.GetCurrentState(0)->normalizedTime, 0.2f, kClose);
}

TEST_F(Playback, AMountDoesNotMoveItsRidersBones) {
    const Handle<GameObject> rider = GameObject::Create("Rider", mBody->GetTransform());
    const Handle<GameObject> ridersHip = GameObject::Create("Hip", rider->GetTransform());
    rider->AddComponent<Animator>();
    const Handle<Transform> hip = mBody->GetTransform().Find("Hip");
    // Hip leaves and rejoins after the Rider was added, and the Rider has a Hip of its own. Bones
    // are matched by name at any depth, so the search must stop at an object that has its own
    // Animator.
    hip->SetParent(nullptr);
    hip->SetParent(mBody->GetTransform());
    AddAnimator();
    RunFrameOf(0.5);
    EXPECT_NEAR(Hip().x, 5, kClose);
    EXPECT_EQ(ridersHip->GetTransform().GetLocalPosition().x, 0);

    DestroyImmediate(hip->GetGameObject());
    RunFrames(1);
}

TEST_F(Playback, BadRequestsChangeNothingThatLasts) {
    Animator& animator = AddAnimator();
    LogCapture log;
    animator.Play("fly");
    animator.Play("walk", 7);
    animator.CrossFade("jump", 1, -5);
    EXPECT_EQ(log.Count("has no state"), 3);
    // Numbers that are not finite must not stay in the clock. The speed remains 1 and the last
    // call returns to walk at its start, so half a second gives 5.
    animator.SetSpeed(NAN);
    animator.CrossFade("jump", NAN, 0, INFINITY);
    animator.Play("walk", 0, NAN);
    RunFrameOf(0.5);
    EXPECT_NEAR(Hip().x, 5, kClose);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(AnimationFiles, WhatIsWrongIsNamed) {
    // Each case is loaded alone as the asset a. The load must return nothing, and the log must say
    // why.
    const struct {
        std::string file, content, reason;
    } cases[] = {
        {"a.clip.json", R"({"bones": {"": {"scale": [[1, 0, 0, 0], [0, 1, 1, 1]]}}})", "not in order"},
        {"a.clip.json", R"({"bones": {"": {"scale": [[0, 1]]}}})", "must have 4 numbers"},
        {"a.clip.json", R"({"bones": {"": {"size": []}}})", "no 'size'"},
        {"a.controller.json", R"({"layers": [{"states": [{"name": "x"}, {"name": "x"}]}]})", "two states"},
        {"a.override.json", R"({"controller": "a"})", "controller is missing"},
    };
    for (const auto& [file, content, reason] : cases) {
        LogCapture log;
        EXPECT_FALSE(OpenBundle({{file, content}})->Load("a"));
        EXPECT_TRUE(log.Has(reason)) << reason;
    }
}

}  // namespace
}  // namespace ferro
