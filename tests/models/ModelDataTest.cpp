#include <gmock/gmock.h>

#include "assets/batch/BatchManager.h"
#include "fx/effects/AttachedFX.h"
#include "fx/effects/FxManager.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/ModelScene.h"
#include "support/Pixels.h"
#include "support/ProcessState.h"
#include "update/ResService.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum EAnimCrossFadeType;
using enum AnimCBMode;

MATCHER_P3(IsNear, x, y, z, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::distance(arg, Vector3(x, y, z)) < 0.01f;
}

class Models : public testing::Test, public ModelScene {
protected:
    static Animator& AnimatorOf(Handle<ModelData> model) { return *model->GetInstance().ObjAnimation(); }
    static std::string StateOf(Handle<ModelData> model) { return AnimatorOf(model).GetCurrentState(0)->name; }
    static size_t MaterialCount(Handle<ModelData> model) { return model->GetCurrentMaterials().size(); }

    void Change(Handle<ModelData> model, const std::shared_ptr<VisualPropertyInfo>& vpi) {
        model->ChangeElement(vpi.get(), Counter(calls));
        FinishLoads();
    }

    LogCapture log;
    int calls = 0;
};

TEST_F(Models, EveryKindIsBuiltAndCalledBackOnceFromALateTick) {
    const std::shared_ptr<VisualPropertyInfo> kinds[] = {Prefab(), MultiSkin(), SingleSkin(),
                                                         Part("body", "hat", "blue_mat")};
    std::vector<Handle<ModelData>> models;
    std::array<int, 8> successes{};
    int batches = 0;
    for (int twin = 0; twin < 2; ++twin) {
        for (const auto& vpi : kinds) models.push_back(Request(vpi, Counter(successes[models.size()])));
        // The twins wait for the bundles that the first ones load.
        if (twin == 0) batches = BatchManager::instance().GetBatchCount();
    }
    EXPECT_GT(batches, 0);
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), batches);
    EXPECT_THAT(successes, testing::Each(0));
    FinishLoads();

    EXPECT_THAT(successes, testing::Each(1));
    for (const Handle<ModelData>& model : models) {
        EXPECT_TRUE(model->GetSingleRender());
        EXPECT_EQ(model->GetInstanceObj()->GetLayer(), CommonConst::UserLayer);
    }
    EXPECT_EQ(models[1]->GetCurrentAnimationName(), "stat");
    EXPECT_EQ(models[1]->GetInstance().Renderer()->GetBonesPerVertex(), 1);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Models, AnObjectIsPooledUnlessItsMaterialsAreItsOwnAndTheTemplateOutlastsItByAMinute) {
    Handle<ModelData> model = Show(Prefab());
    const Handle<GameObject> object = model->GetInstanceObj();
    model->SetScale(3);
    model->SetRotateZ(40);
    model->SetHideObject(true);
    model->Destroy();
    EXPECT_FALSE(model);

    model = Show(Prefab());
    ASSERT_EQ(model->GetInstanceObj(), object);
    EXPECT_THAT(object->GetTransform().GetLocalScale(), IsNear(1, 1, 1));
    EXPECT_THAT(model->GetForwardDir(), IsNear(0, 0, 1));
    EXPECT_TRUE(model->GetSingleRender()->IsEnabled());

    model->ChangeMaterialFloat("_intensity", 2);
    model->Destroy();
    RunFrameOf(59);
    EXPECT_FALSE(object);
    EXPECT_TRUE(TemplateFactoryManager::GetInstance().GetTemplateFactory(kPrefab));
    RunFrameOf(2);
    EXPECT_FALSE(TemplateFactoryManager::GetInstance().GetTemplateFactory(kPrefab));
}

TEST_F(Models, BadRequestsAndClashingIdsAreRefused) {
    EXPECT_FALSE(Request(nullptr));
    const auto boneless = Part("body", "body", "red_mat");
    boneless->addPartElement("head", "head", "green_mat");
    const Handle<ModelData> first = Request(boneless, Counter(calls));
    FinishLoads();
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Has("Create MultiSkinObject failed:invalid VisualPropertyInfo sceneKey = 2, MainRole"));

    ModelDataManager::mIdCount = std::numeric_limits<int>::max();
    EXPECT_FALSE(Request(Prefab()));
    EXPECT_TRUE(log.Has("A same id model already exist"));
    EXPECT_EQ(Request(Prefab())->GetId(), 2);
}

TEST_F(Models, AnEndedRegistryTakesItsModelsApartAndTheNextStartsEmpty) {
    const Handle<ModelData> model = Show(Prefab());
    const Handle<GameObject> object = model->GetInstanceObj();
    ASSERT_TRUE(object);
    const Handle<ModelData> loading = Request(MultiSkin());
    ASSERT_EQ(registry.GetModelDataCount(), 2);
    // As the tests put it back after each test.
    test::ProcessState::Renew<std::unique_ptr<ModelDataManager>>();
    EXPECT_FALSE(model);
    EXPECT_FALSE(loading);
    RunFrames(1);
    EXPECT_FALSE(object);

    ModelDataManager& next = ModelDataManager::GetInstance();
    EXPECT_EQ(next.GetModelDataCount(), 0);
    ModelDataManager::mIdCount = 0;
    EXPECT_EQ(next.CreateModelData(1, EntityType::MainRole, {}, Prefab())->GetId(), 1);
    FinishLoads();
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Models, ACallbackThatReplacesItsModelLeavesTheNewOneItsCallback) {
    Handle<ModelData> model;
    model = Request(Prefab(), Script([&] {
                        const ModelData* const record = model.Get();
                        model->Destroy();
                        model = Request(Prefab(), Counter(calls));
                        EXPECT_EQ(model.Get(), record);
                    }));
    FinishLoads();
    EXPECT_EQ(calls, 1);
}

TEST_F(Models, ADummySucceedsFirstAndHandsItsChildrenToTheRealObject) {
    int successes = 0;
    const Handle<ModelData> model =
        registry.CreateModelData(7, EntityType::MainRole, Counter(successes), MultiSkin(), true);
    model->SetScriptPosition(1, 2, 3);
    model->SetScale(2);
    const Handle<GameObject> dummy = model->GetTransform()->GetGameObject();
    const Handle<GameObject> label = GameObject::Create("Label", dummy->GetTransform());
    const Handle<GameObject> bone = GameObject::Create("bip_Tail", dummy->GetTransform());
    Change(model, Part("head", "hat", "blue_mat"));
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(model->GetInstanceObj());
    EXPECT_TRUE(log.Has("can't start changeElement"));

    model->UseBackNormalRes(Counter(calls));
    FinishLoads();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(dummy || bone);
    EXPECT_EQ(label->GetTransform().GetParent(), model->GetTransform());
    EXPECT_THAT(model->GetTransform()->GetPosition(), IsNear(1, 2, -3));
    EXPECT_THAT(model->GetTransform()->GetLocalScale(), IsNear(2, 2, 2));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Models, PartsChangeThereAndBackAndAFailedChangeBlocksNoOther) {
    const Handle<ModelData> model = Show(MultiSkin(), {5, 0, 0});
    model->ImmediateDir(kForward);
    model->SetAnimation("run", WrapMode::Loop, False, 0);
    ASSERT_EQ(MaterialCount(model), 2u);

    Change(model, Part("legs", "legs", "blue_mat"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MaterialCount(model), 3u);
    EXPECT_EQ(StateOf(model), "run");
    EXPECT_THAT(model->GetTransform()->GetPosition(), IsNear(5, 0, 0));
    EXPECT_THAT(model->GetWantedEulerAngleWithoutAdjustAngle().y, testing::FloatNear(90, 0.01f));

    AddFile(AddMesh("torn", {"Bip_Legs"}, 0), "no bundle");
    Change(model, Part("legs", "torn", "red_mat"));
    EXPECT_EQ(calls, 1);

    Change(model, MultiSkin());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(MaterialCount(model), 2u);

    const Handle<GameObject> object = model->GetInstanceObj();
    model->ChangeElement(MultiSkin().get(), Counter(calls));
    EXPECT_EQ(calls, 3);
    model->Destroy();
    RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(Models, TheSameMeshCanBePutOnOnePartAfterAnother) {
    const Handle<ModelData> model = Show(MultiSkin());
    Change(model, Part("left", "hat", "blue_mat"));
    Change(model, Part("right", "hat", "blue_mat"));
    EXPECT_EQ(model->GetVPI()->partCount(), 5);
}

TEST_F(Models, AModelThatWasPutAtTheOriginStaysThereWithItsNextObject) {
    const Handle<ModelData> model = Show(MultiSkin());
    Change(model, Part("head", "hat", "blue_mat"));
    EXPECT_THAT(model->GetTransform()->GetPosition(), IsNear(0, 0, 0));
}

TEST_F(Models, WhatIsAskedForBeforeTheObjectComesIsAppliedToIt) {
    AddTestCamera();
    // Both get their objects from the pool, where they wait far out of sight.
    for (const Handle<ModelData>& shown : {Show(Prefab()), Show(Prefab())}) shown->Destroy();
    const Handle<ModelData> atOrigin = Request(Prefab()), hidden = Request(Prefab());
    atOrigin->SetScriptPosition(0, 0, 0);
    hidden->SetScriptPosition(-16, 0, 0);
    hidden->SetHideObject(true);
    FinishLoads();
    ASSERT_TRUE(atOrigin->IsInstanceObjValid() && hidden->IsInstanceObjValid());
    EXPECT_THAT(atOrigin->GetTransform()->GetPosition(), IsNear(0, 0, 0));
    EXPECT_THAT(ScreenPixel(32, 32), IsColor(kBlue));
    EXPECT_FALSE(hidden->GetSingleRender()->IsEnabled());
    EXPECT_THAT(ScreenPixel(16, 32), IsColor(Color::Black()));

    hidden->SetHideObject(false);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(16, 32), IsColor(kBlue));
}

TEST_F(Models, AModelOfSeveralRenderersHiddenBeforeItsObjectComesIsHiddenWhole) {
    AddTestCamera();
    const Handle<ModelData> model = Request(AddPair());
    model->SetScriptPosition(0, 0, 0);
    model->SetBornAnimName("attack");
    model->SetHideObject(true);
    FinishLoads();
    ASSERT_TRUE(model->IsInstanceObjValid());
    EXPECT_FALSE(model->GetSingleRender());
    EXPECT_FALSE(model->GetInstanceObj()->IsActiveSelf());
    EXPECT_THAT(ScreenPixel(24, 32), IsColor(Color::Black()));

    model->SetHideObject(false);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(24, 32), IsColor(kBlue));
    EXPECT_THAT(ScreenPixel(40, 32), IsColor(kBlue));
    // What it began to play while hidden goes on.
    EXPECT_EQ(StateOf(model), "attack");
}

TEST_F(Models, AChangeOfPartsOnAModelOfOnePieceFailsAndLeavesTheNextFree) {
    for (const auto& vpi : {Prefab(), SingleSkin(), NoSkin()}) {
        const Handle<ModelData> model = Show(vpi);
        ASSERT_TRUE(model->IsInstanceObjValid());
        const Handle<GameObject> object = model->GetInstanceObj();
        log.Clear();
        for (int attempt = 0; attempt < 2; ++attempt) Change(model, Part("head", "hat", "blue_mat"));
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log.Count("ModelData ChangeElement failed"), 2) << vpi->GetInfo();
        EXPECT_FALSE(log.Has("previous changeElement not finish yet"));
        EXPECT_EQ(model->GetInstanceObj(), object);
        EXPECT_FALSE(model->HaveChangedFashion());
        model->Destroy();
    }
}

TEST_F(Models, APooledObjectIsNotHandedOnPaused) {
    const Handle<ModelData> paused = Show(SingleSkin());
    paused->PauseAnimation();
    paused->Destroy();

    const Handle<ModelData> model = registry.CreateModelData(2, EntityType::MainRole, {}, SingleSkin(), true);
    model->SetAnimation("run", WrapMode::Loop, False, 0);
    model->UseBackNormalRes({});
    FinishLoads();
    EXPECT_EQ(StateOf(model), "run");
    EXPECT_GT(model->GetCurrentAnimationNormalizedTime(), 0);
}

TEST_F(Models, ADownloadIsToldByTheDummyCallbackAndSuccessWaitsForItsEnd) {
    HttpServer server;
    OfferNewerPrefab(server);
    int dummies = 0;
    const Handle<ModelData> model =
        registry.CreateModelData(1, EntityType::MainRole, Counter(calls), Prefab(), false, Counter(dummies));
    FinishLoads();
    EXPECT_EQ(dummies, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(model->GetTransform() && !model->GetInstanceObj());

    ASSERT_TRUE(RunUntil([&] {
        ResService::GetInstance().Update(0);
        return calls > 0;
    }));
    EXPECT_EQ(dummies, 1);
    EXPECT_TRUE(model->GetBoneByName("Lid"));
}

TEST_F(Models, TheScriptsSetTheSkinQuality) {
    registry.ReadModelDataSkinQuality();
    EXPECT_EQ(Show(SingleSkin())->GetInstance().Renderer()->GetBonesPerVertex(), 2);
    LuaScriptMgr::DoString("SkinQualityConfig = {MainRole = 3.6, Pet = '2'}");
    registry.ReadModelDataSkinQuality();
    EXPECT_EQ(registry.GetSkinQuality(EntityType::MainRole), 4);
    EXPECT_EQ(registry.GetSkinQuality(EntityType::Pet), 2);
    LuaScriptMgr::DoString("SkinQualityConfig.NPC = 'best'");
    registry.ReadModelDataSkinQuality();
    EXPECT_EQ(registry.GetSkinQuality(EntityType::MainRole), 2);
    EXPECT_TRUE(log.Has(" ReadModelDataSkinQuality error , "));
}

TEST_F(Models, APickGivesTheSceneKey) {
    EXPECT_THAT(registry.GetHitEntitysByScreenPos({32, 32, 0}, {}), IsEmpty());
    AddTestCamera()->GetGameObject().SetTag(Camera::kMainTag);
    Show(Prefab(), {-16, 0, 0});
    const Handle<ModelData> hero = Show(MultiSkin(), {16, 0, 0});
    EXPECT_THAT(hero->GetInstance().Boxcollider()->GetSize(), IsNear(6, 24, 0));
    EXPECT_THAT(hero->GetInstance().Boxcollider()->GetCenter(), IsNear(0, 12, 0));

    EXPECT_THAT(registry.GetHitEntitysByScreenPos({16, 32, 0}, {}), ElementsAre(1));
    EXPECT_THAT(registry.GetHitEntitysByScreenPos({48, 40, 0}, {CommonConst::PlayerLayer}), ElementsAre(2));
    EXPECT_THAT(registry.GetHitEntitysByScreenPos({48, 40, 0}, {CommonConst::UserLayer}), IsEmpty());
    hero->Destroy();
    EXPECT_THAT(registry.GetHitEntitysByScreenPos({48, 40, 0}, {}), IsEmpty());
}

TEST_F(Models, APickBoxStandsOnTheModelAndFitsItsKind) {
    const auto bare = std::make_shared<VisualPropertyInfo>();
    bare->setPrefabName("model/prefab/bare.ferro3d");
    AddBundle(bare->prefabName(), {{"bare.template.json", R"({"children": [{"name": "Lid"}]})"}});
    struct Case {
        EntityType kind;
        std::shared_ptr<VisualPropertyInfo> vpi;
        bool hasCollider;
        Vector3 centre, size;
    };
    const Case cases[] = {
        {EntityType::MainRole, MultiSkin(), true, {0, 12, 0}, {6, 24, 0}},
        {EntityType::Weapon, MultiSkin(), true, {0, 12, 0}, {8, 24, 0}},
        {EntityType::NPC, Prefab(), true, {0, 0, 0}, {8, 8, 0}},
        {EntityType::Wing, Prefab(), false},
        // Nothing to measure: the box keeps its own size, and the model is placed all the same.
        {EntityType::MainRole, bare, true, {0, 0, 0}, {1, 1, 1}},
    };
    int key = 100;
    for (const auto& [kind, vpi, hasCollider, centre, size] : cases) {
        const Handle<ModelData> model = registry.CreateModelData(++key, kind, Counter(calls), vpi);
        FinishLoads();
        ASSERT_TRUE(model->IsInstanceObjValid()) << key;
        const Handle<BoxCollider> collider = model->GetInstance().Boxcollider();
        ASSERT_EQ(bool(collider), hasCollider) << key;
        if (!collider) continue;
        EXPECT_THAT(collider->GetCenter(), IsNear(centre.x, centre.y, centre.z)) << key;
        EXPECT_THAT(collider->GetSize(), IsNear(size.x, size.y, size.z)) << key;
    }
    EXPECT_EQ(calls, 5);

    // A dummy that is a shadow on the ground is measured by that alone.
    CommonConst::ModelUseEmptyDummyGameObject = false;
    const Handle<ModelData> waiting = registry.CreateModelData(++key, EntityType::MainRole, {}, MultiSkin(), true);
    FinishLoads();
    const Handle<BoxCollider> collider = waiting->GetInstance().Boxcollider();
    ASSERT_TRUE(collider && !waiting->IsInstanceObjValid());
    EXPECT_GT(collider->GetCenter().y, 0.5f);
    EXPECT_THAT(collider->GetSize(), IsNear(8, collider->GetCenter().y * 2, collider->GetSize().z));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(Models, TurnsGoTheShortWayByFifteenDegreesAFrame) {
    const Handle<ModelData> model = Show(Prefab());
    const auto yawAfter = [&](int frames) {
        RunFrames(frames);
        return RoundToInt(model->GetTransform()->GetEulerAngles().y) % 360;
    };
    model->SmoothDirToYaw(10);
    EXPECT_EQ(yawAfter(1), 10);
    model->SmoothDirToYaw(350);
    EXPECT_NEAR(model->GetWantedEulerAngle().y, 350, 0.01f);
    EXPECT_EQ(yawAfter(1), 355);
    EXPECT_EQ(yawAfter(2), 350);

    model->ImmediateDir(kForward);
    model->SmoothDir(kUp);
    EXPECT_EQ(yawAfter(1), 90);
    model->SmoothDirToYaw(270);
    EXPECT_EQ(yawAfter(1), 75);
    model->SmoothDir(kRight);
    EXPECT_EQ(yawAfter(9), 180);
}

TEST_F(Models, ARiderSteersItsMountAndGetsOffWhenThatGoes) {
    const Handle<ModelData> rider = Show(SingleSkin(), {3, 0, 0});
    const Handle<ModelData> mount = Show(MultiSkin());
    const Handle<Transform> root = rider->GetTransform()->GetParent();
    EXPECT_FALSE(rider->BindMount(mount, {}));
    ASSERT_TRUE(rider->BindMount(mount, {0, 1, 0}, "Bip_Head"));
    EXPECT_FALSE(rider->BindMount(rider, {}, "Bip_Head"));
    EXPECT_FALSE(mount->BindMount(rider, {}, "Bip_Head"));

    rider->SetScriptPosition(10, 0, 4);
    rider->ImmediateDir(kForward);
    EXPECT_THAT(rider->GetMountGameObjectPosition(), IsNear(10, 0, -4));
    EXPECT_THAT(rider->GetTransform()->GetPosition(), IsNear(10, 9, -4));
    EXPECT_THAT(mount->GetForwardDir(), IsNear(1, 0, 0));

    mount->Destroy();
    const Handle<ModelData> stranger = Show(MultiSkin(), {1, 1, 1});
    rider->SetPosition({20, 0, 0});
    EXPECT_THAT(stranger->GetTransform()->GetPosition(), IsNear(1, 1, 1));
    EXPECT_THAT(rider->GetTransform()->GetPosition(), IsNear(20, 0, 0));
    EXPECT_EQ(rider->GetTransform()->GetParent(), root);
    EXPECT_NEAR(rider->GetWantedEulerAngleWithoutAdjustAngle().y, 90, 0.01f);
}

TEST_F(Models, AChangeOfPartsKeepsTheRideAndWhatTheModelCarries) {
    const Handle<ModelData> hero = Show(MultiSkin(), {3, 0, 0});
    const Handle<ModelData> mount = Show(SingleSkin());
    const Handle<ModelData> wings = Show(SingleSkin());
    const Handle<ModelData> sword = Show(Prefab());
    const FxStickMode onBack{.BoneName = "wing"}, inHand{.BoneName = "Bip_Legs", .Offset = kRight};
    ASSERT_TRUE(wings->BindModel(&onBack, hero) && sword->BindModel(&inHand, hero));
    EXPECT_FALSE(hero->BindModel(&onBack, wings));
    EXPECT_THAT(sword->GetTransform()->GetPosition(), IsNear(4, -8, 0));
    ASSERT_TRUE(hero->BindMount(mount, {}, "Bip_Head"));

    Change(hero, Part("head", "hat", "blue_mat"));
    EXPECT_FALSE(wings->GetTransform()->GetParent());
    EXPECT_TRUE(sword->IsInstanceObjValid());
    EXPECT_EQ(hero->GetTransform()->GetParent(), mount->GetBoneByName("Bip_Head"));
    EXPECT_THAT(mount->GetForwardDir(), IsNear(0, 0, 1));
}

TEST_F(Models, EffectsEndWithTheirAnimationOrTheirModelAndStayOutOfItsTrail) {
    AddBundle("effect/spark_prefab.ferro3d", {{"spark.template.json", "{}"}});
    FxManager::GetInstance().PreLoadCommonFxTemplate("spark", {}, FxWeight::DontDestroyOnLoad);
    const Handle<ModelData> model = Show(MultiSkin());
    Change(model, Part("head", "hat", "blue_mat"));
    AttachFxBuildInfo info{.PSName = "spark", .SucCallBack = Counter(calls)};
    info.StickMode->Set(FxStickMode::TStickMode::UserBone, "Bip_Head", {});
    const Handle<AttachedFX> ofAnimation = model->AttachFx(&info);
    info.FxType = TAttachedFxType::StaticFx;
    const Handle<AttachedFX> lasting = model->AttachFx(&info);
    RunFrames(1);
    EXPECT_EQ(calls, 3);

    model->SetAnimation("run", WrapMode::Loop, False, 0);
    EXPECT_FALSE(ofAnimation);
    model->OpenMotionGhost(true, Color::White(), 0, 1, 0);
    RunFrames(1);
    Transform& ghost = GameObject::Find("TempGameObjectRoot")->GetTransform().GetChild(0);
    EXPECT_TRUE(model->GetTransform()->FindDescendant("spark"));
    EXPECT_FALSE(ghost.FindDescendant("spark") || ghost.FindDescendant("wing"));
    EXPECT_THAT(ghost.FindDescendant("Bip_Head")->GetLocalPosition(), IsNear(16, 8, 0));

    model->SetHideObject(true);
    EXPECT_FALSE(lasting->GetGameobject()->IsActiveSelf());
    model->Destroy();
    EXPECT_FALSE(lasting);
}

TEST_F(Models, TheRoundShadowIsOneObjectThatTheNextModelReuses) {
    const Handle<ModelData> model = Show(SingleSkin());
    const int children = model->GetTransform()->GetChildCount();
    model->OpenCircleShadow(true);
    model->SetCircleShadowOffsetPosition({1, 0, 0});
    const Handle<Transform> shadow = model->GetTransform()->Find("circleShadow_1");
    EXPECT_THAT(shadow->GetLocalPosition(), IsNear(1, 0, 0));
    model->OpenCircleShadow(false);
    EXPECT_FALSE(shadow->GetGameObject().IsActiveSelf());
    model->OpenCircleShadow(true);
    EXPECT_THAT(shadow->GetLocalPosition(), IsNear(0, -0.15f, 0));
    EXPECT_EQ(model->GetTransform()->GetChildCount(), children + 1);

    model->Destroy(false);
    const Handle<ModelData> next = Show(Prefab());
    next->OpenCircleShadow(true);
    EXPECT_EQ(shadow->GetParent(), next->GetTransform());
}

TEST_F(Models, ALoadedClipCrossFadesAndASplitOneStartsOnArrival) {
    const Handle<ModelData> model = Request(MultiSkin("hero_split"));
    EXPECT_FALSE(model->SetAnimation("run", WrapMode::Loop, True, 0));
    FinishLoads();

    EXPECT_TRUE(model->SetAnimation("run", WrapMode::Loop, Default, 0));
    EXPECT_TRUE(AnimatorOf(model).IsInTransition(0));
    EXPECT_FALSE(model->SetAnimation("run", WrapMode::Loop, True, 0));
    FinishLoads();

    EXPECT_TRUE(model->SetAnimation("attack", WrapMode::Once, True, 0.5f));
    EXPECT_EQ(StateOf(model), "run");
    ASSERT_TRUE(RunUntil([&] { return StateOf(model) == "attack"; }));
    EXPECT_FALSE(AnimatorOf(model).IsInTransition(0));
    EXPECT_EQ(model->GetCurrentAnimationNormalizedTime(), 0);
    EXPECT_EQ(model->GetAnimateLength("attack"), 1);

    EXPECT_TRUE(model->SetAnimation("dance", WrapMode::Once, True, 0));
    EXPECT_EQ(StateOf(model), "attack");
}

TEST_F(Models, ABundleWithoutItsClipIsAskedAgainOnceAFrameAtMost) {
    AddModelBundle("hero_attack", {{"other.txt", ""}});
    const Handle<ModelData> model = Show(SingleSkin("hero_split"));
    model->SetAnimation("attack", WrapMode::Once, False, 0);
    FinishLoads();
    EXPECT_THAT(log.Count("animationName = attack"), testing::AllOf(testing::Gt(1), testing::Le(kFramesOfALoad)));

    model->SetAnimation("run", WrapMode::Loop, False, 0);
    FinishLoads();
    log.Clear();
    FinishLoads();
    EXPECT_EQ(log.Count("animationName = attack"), 0);
}

TEST_F(Models, AnimationCallbacksFireAtTheirMomentsTheLatestFirst) {
    const Handle<ModelData> model = Request(SingleSkin());
    model->SetBornAnimName("attack");
    EXPECT_FALSE(model->RegisterAnimCallback("run", Counter(calls), AnimCBOnce, 0));
    FinishLoads();
    EXPECT_EQ(StateOf(model), "attack");

    std::string fired;
    const auto listen = [&](char mark, AnimCBMode mode, float time, bool removeOld = false) {
        return model->RegisterAnimCallback("run", Script([&fired, mark] { fired += mark; }), mode, time, removeOld);
    };
    EXPECT_EQ(listen('x', AnimCBLoop, 0), "run#1");
    listen('a', AnimCBOnce, 0.5f, true);
    listen('b', AnimCBLoop, 0.5f);
    listen('c', AnimCBNone, 1.5f);

    model->SetAnimation("run", WrapMode::Loop, False, 0);
    RunFrames(28);
    model->PauseAnimation();
    RunFrames(10);
    EXPECT_EQ(fired, "");
    model->ResumeAnimation();
    RunFrames(5);
    EXPECT_EQ(fired, "ba");
    RunFrames(70);
    EXPECT_EQ(fired, "bac");
    model->PlayAnimation("run");
    RunFrames(100);
    EXPECT_EQ(fired, "bacb");
}

TEST_F(Models, ModelsMadeAndDestroyedInsideTheWalkComeAndGoAtItsEnd) {
    const Handle<ModelData> model = Show(SingleSkin());
    Handle<ModelData> kept, brief;
    model->RegisterAnimCallback("stat", Counter(calls), AnimCBOnce, 0);
    model->RegisterAnimCallback("stat", Script([&] {
                                    model->Destroy();
                                    EXPECT_TRUE(registry.GetModelData(1));
                                    kept = Request(SingleSkin(), Counter(calls));
                                    EXPECT_FALSE(registry.GetModelData(kept->GetId()));
                                    (brief = Request(Prefab()))->Destroy();
                                }),
                                AnimCBOnce, 0);
    FinishLoads();
    EXPECT_FALSE(model || brief);
    EXPECT_TRUE(kept->IsInstanceObjValid());
    EXPECT_EQ(registry.GetModelDataCount(), 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ferro
