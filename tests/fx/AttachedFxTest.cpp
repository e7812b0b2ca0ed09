/*
 * Attaches effects to a small doll and checks where they sit, when they play and what remains
 * after removal. The doll updates its attached effects in the animation phase, so each test
 * changes something, runs frames and then reads transforms, callbacks or line points. Effects have
 * to be preloaded into the package before they are attached. The manager's effect count reveals
 * leftovers at the end of some tests.
 */
#include <gmock/gmock.h>

#include "fx/effects/AttachedFX.h"
#include "fx/effects/GenGuLightFx.h"
#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/physics/Collider.h"
#include "support/EffectPackage.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

using Mode = FxStickMode::TStickMode;

/// At x = 10, twice its size, with bones at the local heights 1, 2 and 3. It wants to face another way than it does.
class Doll final : public FxCarrier {
public:
    Doll() {
        body.Cast(GameObject::Create("doll"), false);
        body.GetTransform()->SetLocalPose({10, 0, 0}, FromEuler({0, 20, 0}), Vector3(2));
        body.InstanceObject()->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
        float height = 0;
        for (const char* bone : {"hip", "chest", "head"}) {
            // Bones are siblings under the body at 1, 2 and 3. The body's scale of 2 puts them at
            // world heights 2, 4 and 6.
            GameObject::Create(bone, body.GetTransform())->GetTransform().SetLocalPosition({0, ++height, 0});
        }
    }

    Instance* GetModelInstance() override { return &body; }
    Vector3 GetPosition() const override { return body.Pos(); }
    // The two wanted yaws, 50 and 70, differ from the body's real 20, so an effect's yaw tells
    // which source it was taken from.
    Vector3 GetWantedEulerAngle() const override { return {0, 50, 0}; }
    Vector3 GetWantedEulerAngleWithoutAdjustAngle() const override { return {0, 70, 0}; }
    Handle<Transform> GetBoneByName(std::string_view name) override { return body.GetBoneByName(name); }
    void Reset() override {}

    Instance body;

private:
    // Declared after body, so it is destroyed first and no update runs on a body that is already
    // gone.
    Subscription mTick = FrameLoop::At(Phase::Animation).Subscribe([this] { UpdateAttachedFX(); });
};

class AttachedEffects : public testing::Test {
protected:
    AttachedEffects() {
        package.Preload("spark");
        info.PSName = "spark";
    }

    EffectPackage package;
    Doll doll;
    AttachFxBuildInfo info;
};

TEST_F(AttachedEffects, EachStickModePlacesTurnsAndMovesItsEffect) {
    // x is 10 for an effect that stays where it was attached and 15 for one that follows. A yaw of
    // 20 is the body's, 50 and 70 are the wanted ones, and 0 is none.
    struct Case {
        Mode mode;
        float x, y, yaw, scale;
        const char* bone = "hip";
    };
    // The offset is 1 upwards. On the hip that gives (1 + 1) * 2 = 4, on the body itself 1 * 2 =
    // 2, and unscaled just 1. For the collider's top it is (2 + 1) * 2 = 6. The doll has no bone
    // called tail, so that row falls back to the body.
    const Case cases[] = {
        {Mode::Spawn, 10, 1, 50, 1},
        {Mode::UserBone, 15, 4, 20, 2},
        {Mode::UserBone, 15, 2, 20, 1, "tail"},
        {Mode::UserBoneNoRotation, 15, 4, 0, 2},
        {Mode::UserBoneFixedZeroRotation, 15, 4, 20, 2},
        {Mode::Follow, 15, 2, 20, 1},
        {Mode::FollowNoRotation, 15, 1, 50, 1},
        {Mode::PartFollow, 10, 2, 20, 1},
        {Mode::BoxColiderTop, 15, 6, 20, 1},
        {Mode::SpawnNoPerspective, 10, 1, 70, 1},
        {Mode::FollowNoRotationNoPerspective, 15, 1, 70, 1},
        {Mode::UserBoneNoFixedLocalScale, 15, 4, 20, 1},
        {Mode::FollowFixedLocalScale, 15, 2, 20, 2},
        {Mode::SpawnNoRotation, 10, 1, 0, 1},
        {Mode::FollowFixedRotaion, 15, 1, 0, 1},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.mode));
        doll.body.SetPos({10, 0, 0});
        info.StickMode->Set(expected.mode, expected.bone, {0, 1, 0});
        const Transform& placed = doll.AttachFx(&info)->GetGameobject()->GetTransform();
        // The effect gets a frame at the first position before the doll moves, otherwise staying
        // and following would look the same.
        RunFrames(1);
        doll.body.SetPos({15, 0, 0});
        RunFrames(1);
        EXPECT_LT(glm::distance(placed.GetPosition(), {expected.x, expected.y, 0}), 0.001f);
        // Comparing directions avoids the several Euler angles that can describe one rotation.
        EXPECT_LT(glm::distance(placed.GetForward(), FromEuler({0, expected.yaw, 0}) * kForward), 0.001f);
        EXPECT_NEAR(placed.GetWorldScale().x, expected.scale, 0.001f);
        doll.RemoveAnimFx();
    }
    // Without a stick mode nothing is attached, and the count also proves that the loop left
    // nothing behind.
    info.StickMode->Reset();
    EXPECT_FALSE(doll.AttachFx(&info));
    EXPECT_EQ(FxManager::GetInstance().GetTotalEffectCount(), 0);
}

TEST_F(AttachedEffects, APlayOnceEffectWaitsOutHidingAndItsDelayAndEndsAfterItsLifeTime) {
    info.FxType = TAttachedFxType::PlayOnceFx;
    info.PlayDelay = 0.5f;
    const Handle<GameObject> object = doll.AttachFx(&info)->GetGameobject();
    doll.HideAllAttachedFx(true);
    RunFrames(60);
    doll.HideAllAttachedFx(false);
    // By now 88 frames have passed since attaching but only 28 since showing, and the effect is
    // still waiting: hidden time does not count towards the delay.
    RunFrames(28);
    EXPECT_FALSE(object->IsActiveSelf());
    RunFrames(60);
    EXPECT_TRUE(object->IsActiveSelf());
    RunFrames(5);
    EXPECT_TRUE(doll.GetPlayOnceFxList().empty());
    // The finished effect's object is parked in the instance pool, not destroyed, so its handle
    // remains valid.
    EXPECT_EQ(object->GetTransform().GetParent()->GetName(), "FxInstancePool");
}

TEST_F(AttachedEffects, ACallbackMayRemoveEverythingAndTheNextRenterStartsClean) {
    int calls = 0;
    Handle<AttachedFX> next;
    // The callbacks add 10 and 1, so a final count of 1 shows that only the second one ran, and
    // ran once.
    doll.AttachFx(&info)->mSuccCallBack = [&](AttachedFX&) { calls += 10; };
    doll.AttachFx(&info)->mSuccCallBack = [&](AttachedFX&) {
        ++calls;
        // The list of effects is emptied and refilled while it is being updated, including the
        // effect whose callback is running.
        doll.RemoveAllAttachedFX();
        next = doll.AttachFx(&info);
        doll.AttachFx(&info);
    };
    RunFrames(1);
    // An effect attached during an update has to wait for the next one. It must not inherit the
    // callback of an earlier renter either, or the count would rise.
    EXPECT_FALSE(next->GetGameobject()->IsActiveSelf());
    RunFrames(1);
    EXPECT_TRUE(next->GetGameobject()->IsActiveSelf());
    EXPECT_EQ(calls, 1);
}

TEST_F(AttachedEffects, ABoltReachesItsTargetAndIsDrawn) {
    AddTestCamera();
    package.Preload("bolt", "{}");
    info.PSName = "bolt";
    doll.body.SetPos({-20, 0, 0});
    const Handle<AttachedFX> fx = doll.AttachFx(&info);
    const Handle<Transform> target = GameObject::Create()->GetTransform();
    fx->SetLightningEffect({.targetTrans = target, .offsetPos = {-20, 0, 0}}, {Color(1, 0, 0), 4, 4, 5, 0.1f});
    const Handle<LineRenderer> line = fx->GetGameobject()->GetComponent<LineRenderer>();

    // The distances are the bolt's lengths and are exact in binary, so the end point can be
    // compared for equality. The counts fit five points per unit with halves rounded to even, 7.5
    // to 8 and 12.5 to 12, held between 2 and 15.
    for (const auto& [distance, points] : {std::pair(0.0625f, 2), {1.5f, 8}, {2.5f, 12}, {40.f, 15}}) {
        target->SetPosition({distance, 0, 0});
        RunFrames(2);
        ASSERT_EQ(line->GetPositionCount(), points);
        // The offset of -20 is added to the target's position, which lines the bolt's end up with
        // the doll.
        EXPECT_EQ(line->GetPosition(points - 1), Vector3(distance - 20, 0, 0));
    }
    EXPECT_THAT(ScreenPixel(32, 32), IsColor({1, 0, 0}));
    // Point 7 is the middle of 15, halfway between -20 and 20, so it stays near the origin while
    // it jitters from frame to frame.
    const Vector3 before = line->GetPosition(7);
    RunFrames(1);
    EXPECT_NE(line->GetPosition(7), before);
    EXPECT_LT(glm::length(line->GetPosition(7)), 0.2f);
}

TEST_F(AttachedEffects, AChainOfLightsAdvancesOverAMissingBone) {
    for (const char* name : {"off", "on", "next", "flash"}) package.Preload(name);
    package.Preload("line", R"({"components": [{"type": "LineRenderer"}]})");
    // Lists the children of a bone in order, each name followed by a blank. Bones are not nested,
    // so no other bone appears in the list.
    const auto shownAt = [&](std::string_view bone) {
        std::string names;
        for (const Transform* child : doll.GetBoneByName(bone)->GetChildren()) names += child->GetName() + " ";
        return names;
    };
    const Handle<GenGuLightFx> chain = GameObject::Create()->AddComponent<GenGuLightFx>();
    chain->SetArg(doll, "hip#chest#tail#head", {"off", "on", "next", "flash", "line"}, 0.5f, 1, 5);
    // The first light is on, the second is marked as next and the last is off. The missing tail
    // takes up no light, and the hip has no line because nothing precedes it.
    EXPECT_EQ(shownAt("hip") + shownAt("chest") + shownAt("head"), "on next line off line ");

    chain->LightenByLevel(3);
    chain->LightenByLevel(2);
    RunFrames(2);
    // At the chest, next has given way to flash and on, and the head has moved from off to next.
    EXPECT_EQ(shownAt("chest") + shownAt("head"), "line flash on line next ");
    const Handle<LineRenderer> line = doll.GetBoneByName("head")->Find("line")->GetComponent<LineRenderer>();
    // The head's line runs back to the chest, bridging the bone that does not exist.
    EXPECT_EQ(line->GetPosition(0), doll.GetBoneByName("head")->GetPosition());
    EXPECT_EQ(line->GetPosition(1), doll.GetBoneByName("chest")->GetPosition());

    chain->Destroy();
    EXPECT_EQ(FxManager::GetInstance().GetTotalEffectCount(), 0);
}

}  // namespace
}  // namespace ferro
