/*
 * Runs spawners against generated bundles on simulated frames and judges them by screen pixels,
 * object identity, log text and what stays cached. An Owner picks the spawner for a description,
 * counts what it reports and keeps the newest object at the origin. A test starts a load with
 * Request, or with Build to let it settle as well, and then steps frames or seconds. Spawners with
 * equal keys share one template, whose factory and loaded resources live in process-wide managers.
 * Many tests therefore destroy their spawners and let time pass before they check that those
 * managers are empty.
 */
#include <gtest/gtest.h>

#include <random>

#include "assets/batch/BatchManager.h"
#include "core/CommonConst.h"
#include "models/spawn/MultiSkinObjectSpawn.h"
#include "models/spawn/NoSkinObjectSpawn.h"
#include "models/spawn/PrefabObjctSpawn.h"
#include "models/spawn/SingleSkinObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/ModelBundles.h"
#include "support/Pixels.h"
#include "update/ResService.h"

namespace ferro {
namespace {

using Description = std::shared_ptr<VisualPropertyInfo>;
using testing::IsEmpty;

/// Drives a spawner as a model does, and shows its object at the origin.
struct Owner {
    // Picks the spawner from the description. A valid prefab wins over everything else, then
    // several parts, then a missing animation name, and one animated part is the remaining case.
    // Each spawner type takes its key from its own getter, so type and key have to be chosen
    // together.
    Owner(const Description& vpi, bool dummyFirst) {
        if (vpi->CheckIsValidPrefab()) {
            Make<PrefabObjctSpawn>(vpi->GetPrefabTemplateKey(), *vpi, dummyFirst);
        } else if (vpi->partCount() > 1) {
            Make<MultiSkinObjectSpawn>(vpi->GetMultiSkinTemplateKey(), *vpi, dummyFirst);
        } else if (vpi->animName().empty()) {
            Make<NoSkinObjectSpawn>(vpi->GetNoSkinTemplateKey(), *vpi, dummyFirst);
        } else {
            Make<SingleSkinObjectSpawn>(vpi->GetSingleSkinTemplateKey(), *vpi, dummyFirst);
        }
        // The callback holds this, so an Owner must stay at its address for as long as its spawner
        // can report.
        spawn->RegisterLoadCompleteEvent([this] {
            ++(spawn->IsUsingDummy() ? dummies : arrivals);
            Show(spawn->Generate(false));
        });
    }

    template <class Spawn>
    void Make(std::string templateKey, const VisualPropertyInfo& vpi, bool dummyFirst) {
        key = std::move(templateKey);
        // The spawner gets a fresh id, while the fixed 7 comes back as the suffix of the object's
        // name, as in key + "_7".
        spawn = std::make_shared<Spawn>(++lastId, 7, EntityType::Weapon, dummyFirst, vpi.getRapidCreate());
    }

    // Takes over a newly generated object and destroys the one before it. A null object leaves the
    // current one in place, yet onShown still runs.
    void Show(Handle<GameObject> next) {
        if (next) {
            // The exchange stores the new object before the old one is destroyed, so the member
            // never refers to a dying object.
            Destroy(std::exchange(object, next));
            object->GetTransform().SetPosition({});
        }
        // Calling a copy keeps the function alive even if the callback assigns a new onShown to
        // this owner.
        if (const auto callback = onShown) callback();
    }

    // Starts a change of parts and tracks it until one of the two callbacks ends it. Success also
    // counts the change and shows the regenerated object; failure only clears the flag, so the old
    // object stays.
    void Change(const Description& vpi) {
        // Set before ChangeElement, because a result reported inside that call would otherwise be
        // overwritten and the change would look pending for good.
        changing = true;
        const auto onComplete = [this] {
            // Cleared before Show, so that an onShown callback already sees this change as
            // finished and may start another.
            changing = false;
            ++changes;
            Show(spawn->Generate(true));
        };
        spawn->RegisterPartCompleteEvent(onComplete, [this] { changing = false; });
        spawn->ChangeElement(*vpi);
    }

    // Needs a shown object with a skinned renderer, since neither pointer is checked.
    SkinnedMeshRenderer& Skin() const { return *object->GetComponentInChildren<SkinnedMeshRenderer>(); }

    // Shared by all owners, so ids stay distinct across the tests of one process.
    static inline int lastId = 0;
    std::shared_ptr<ObjectSpawn> spawn;
    std::string key;
    Handle<GameObject> object;
    std::function<void()> onShown;
    int arrivals = 0, dummies = 0, changes = 0;
    bool changing = false;
};

class SpawnTest : public testing::Test {
protected:
    // Covers every owner, including those a test has destroyed already, so a second Destroy on a
    // spawner has to be harmless.
    void TearDown() override {
        for (Owner& owner : owners) owner.spawn->Destroy();
    }

    // Starts a load without waiting for it. The Owner registers its callbacks while it is
    // constructed, before the factory is asked, so an arrival reported inside the call would still
    // be counted.
    Owner& Request(const Description& vpi, bool dummyFirst = false) {
        Owner& owner = owners.emplace_back(vpi, dummyFirst);
        owner.spawn->GenerateByTemplateFactory(owner.key, vpi);
        return owner;
    }

    Owner& Build(const Description& vpi) {
        Owner& owner = Request(vpi);
        Settle();
        return owner;
    }

    /// Long enough for any load, and for the bundles to close again.
    static void Settle() { RunFrames(40); }

    // Steps in quarter-second frames, so 59 seconds are 236 frames. Expiry times are therefore met
    // to within a quarter of a second.
    static void RunSeconds(int seconds) {
        for (int i = 0; i < seconds * 4; ++i) RunFrameOf(0.25);
    }

    /// With the origin in the middle of the screen.
    static Color At(int x, int y) { return ScreenPixel(32 + x, 32 + y); }

    // Only the pointer is copied, so the hat is added to the caller's own description, which is
    // then returned.
    static Description WithMaterial(Description vpi, const std::string& material) {
        vpi->addPartElement("hat", "hat", material);
        return vpi;
    }

    // Members are destroyed in reverse order, so the owners go before the log and the bundles they
    // were loaded from.
    ModelBundles package;
    LogCapture log;
    // A deque leaves existing elements in place when it grows at the end. Callbacks hold pointers
    // to their Owner, tests hold references, and requests are made from within callbacks, so a
    // vector would break all of them.
    std::deque<Owner> owners;
    TemplateFactoryManager& factories = TemplateFactoryManager::GetInstance();
    ModelResourceManager& cache = ModelResourceManager::GetInstance();
};

TEST_F(SpawnTest, EachKindIsBuiltAndDrawnWithItsTextures) {
    AddTestCamera();
    const Description onSkeleton = ModelBundles::Part("body", "hat", "green_mat");
    // Gives a single part a skeleton without naming an animation set.
    onSkeleton->setBoneName("hero_bone");
    const std::tuple<Description, int, Color> cases[] = {
        {ModelBundles::Prefab(), 0, kBlue},      {ModelBundles::NoSkin(), 0, kRed},     {onSkeleton, 8, kGreen},
        {ModelBundles::SingleSkin(), 8, kGreen}, {ModelBundles::MultiSkin(), -8, kRed},
    };
    // The descriptions are shared by both rounds, and only their rapid flag changes between them.
    for (const bool rapid : {false, true}) {
        for (const auto& [vpi, y, color] : cases) {
            vpi->setRapidCreate(rapid);
            Owner& owner = Request(vpi);
            ASSERT_TRUE(RunUntil([&] { return owner.arrivals > 0; }));
            // The arrival may come too late in its frame for the object to be drawn, so one more
            // frame runs before the pixel is read.
            RunFrames(1);
            EXPECT_THAT(At(0, y), IsColor(color)) << owner.key;
            EXPECT_EQ(owner.object->GetName(), owner.key + "_7");
            if (vpi == onSkeleton) {
                EXPECT_TRUE(owner.Skin().GetBones()[0]->IsChildOf(*owner.object->GetTransform().Find("characterbase")));
            }
            // All models stand at the origin, so each has to go before the next one is checked
            // there.
            owner.spawn->Destroy();
        }
        // Without this the second round would find the templates of the first and would not build
        // them with the other flag.
        factories.ImmediateReleaseAllUnUsedFactory();
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SpawnTest, AModelOfCachedPartsIsBuiltInsideItsRequest) {
    AddTestCamera();
    // These two builds fill the cache: the first with the red material, the second with the head
    // mesh. The model requested below combines them in a way that neither had.
    Build(ModelBundles::NoSkin()).spawn->Destroy();
    Build(ModelBundles::SingleSkin()).spawn->Destroy();
    BatchManager& batches = BatchManager::instance();
    ASSERT_EQ(batches.GetBatchCount(), 0);

    Owner& owner = Request(ModelBundles::Part("body", "head", "red_mat"));
    // No batch was opened, so nothing is being loaded, and the template is ready before the
    // request returns. The spawner's own report is only looked for after the next frame.
    EXPECT_EQ(batches.GetBatchCount(), 0);
    EXPECT_TRUE(factories.GetTemplateFactory(owner.key)->IsReady());
    RunFrames(1);
    EXPECT_EQ(owner.arrivals, 1);
    RunFrames(1);
    // The single-skin model is green at this spot, so red here proves the cached head mesh was
    // paired with the other material.
    EXPECT_THAT(At(0, 8), IsColor(kRed));
    owner.spawn->Destroy();

    // Only the skeleton is loaded, and the cached mesh follows its bones.
    const Description onSkeleton = ModelBundles::Part("body", "head", "green_mat");
    onSkeleton->setBoneName("hero_bone");
    Owner& boned = Request(onSkeleton);
    ASSERT_TRUE(RunUntil([&] { return boned.arrivals > 0; }));
    RunFrames(1);
    EXPECT_THAT(At(0, 8), IsColor(kGreen));
    EXPECT_EQ(boned.Skin().GetBones()[1]->GetName(), "Bip_Head");
}

TEST_F(SpawnTest, ModelsOfOneLookShareATemplateThatGoesAMinuteAfterTheLast) {
    Owner& first = Request(ModelBundles::MultiSkin());
    // The count is taken while the first load is under way. If it is unchanged after the second
    // request, that request joined the load instead of starting its own.
    const int batches = BatchManager::instance().GetBatchCount();
    Owner& second = Request(ModelBundles::MultiSkin());
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), batches);
    Settle();
    EXPECT_EQ(first.arrivals + second.arrivals, 2);
    EXPECT_TRUE(first.object != second.object && first.Skin().GetMesh() == second.Skin().GetMesh());
    // A handle does not keep the mesh alive and turns false once it is destroyed, which is checked
    // at the end.
    const Handle<Mesh> mesh = first.Skin().GetMesh().Get();

    factories.AddInstaceToPool(first.key, first.object);
    // The spawner lets go of the pooled object before it is destroyed itself; the object then
    // survives to be handed to the third model.
    first.spawn->ResetObject();
    first.spawn->Destroy();
    Owner& third = Build(ModelBundles::MultiSkin());
    EXPECT_TRUE(third.object == first.object && third.object->IsActiveInHierarchy());

    second.spawn->Destroy();
    // A long wait while the third model still lives shows that the minute does not start with the
    // second model's end.
    RunSeconds(100);
    third.spawn->Destroy();
    // At 59 seconds after the last release the template is still there, and at 61 it is gone
    // together with its merged mesh.
    RunSeconds(59);
    EXPECT_TRUE(factories.GetTemplateGameObject(first.key));
    RunSeconds(2);
    EXPECT_THAT(factories.GetAllTemplateFactory(), IsEmpty());
    EXPECT_FALSE(mesh);
    // The loaded resources are kept apart from the template and are only expected to be gone after
    // this further wait.
    RunSeconds(80);
    EXPECT_THAT(cache.GetResMap(), IsEmpty());
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SpawnTest, PartsOfOneMaterialAreMergedAndEachFollowsItsOwnBones) {
    AddTestCamera();
    // The first part's mesh is drawn by itself beforehand and has two sub-meshes, whose bones count once; the second's
    // has a bone that the skeleton lacks.
    package.AddMesh("body", {"Bip_Spine"}, 0, 8, true);
    const Description alone = ModelBundles::NoSkin();
    alone->setBoneAndAnim("hero_bone", "hero_anim");
    Build(alone).spawn->Destroy();
    package.AddMesh("legs", {"Bip_Tail", "Bip_Legs"}, -8);

    Owner& owner = Build(ModelBundles::MultiSkin());
    // Body and legs are both red and share one sub-mesh, and the green head has the other, so
    // three parts give two.
    EXPECT_EQ(owner.Skin().GetMesh()->GetSubMeshCount(), 2);
    EXPECT_EQ(owner.Skin().GetMesh()->GetName(), owner.key + "_newMesh");

    // The clip carries the head from x 0 to 16, while the legs bone is moved by hand to (-16, -8).
    // The body stays at the origin, so a part bound to the wrong bone would show up at the wrong
    // pixel.
    owner.object->GetComponent<Animator>()->Play("run");
    owner.object->GetTransform().FindDescendant("Bip_Legs")->SetLocalPosition({-16, -8, 0});
    RunFrames(1);
    EXPECT_THAT(At(0, 0), IsColor(kRed));
    EXPECT_THAT(At(16, 8), IsColor(kGreen));
    EXPECT_THAT(At(-16, -8), IsColor(kRed));
}

TEST_F(SpawnTest, AChangeOfPartsReplacesThemOnThatModelAlone) {
    AddTestCamera();
    Owner& twin = Build(ModelBundles::MultiSkin());
    Owner& owner = Build(ModelBundles::MultiSkin());
    // Puts the twin beside the other model, so that its unchanged green head can be read at x 16.
    twin.object->GetTransform().SetPosition({16, 0, 0});

    const Description change = ModelBundles::Part("head", "hat", "blue_mat");
    // A part with neither mesh nor material takes the legs off, and the red at y -8 disappears.
    change->addPartElement("legs", "", "");
    owner.Change(change);
    Settle();
    EXPECT_EQ(owner.changes, 1);
    EXPECT_THAT(At(0, 8), IsColor(kBlue));
    EXPECT_THAT(At(0, 0), IsColor(kRed));
    EXPECT_THAT(At(0, -8), testing::Not(IsColor(kRed)));
    EXPECT_THAT(At(16, 8), IsColor(kGreen));
    // The body was not named in the change and is filled in from the old look, but the caller's
    // description still has just its own two parts.
    EXPECT_EQ(change->partCount(), 2);

    // The next change starts from this one.
    const Handle<Mesh> before = owner.Skin().GetMesh().Get();
    owner.Change(ModelBundles::Part("body", "body", "green_mat"));
    Settle();
    // The blue hat came from the previous change, so the second one was merged with the current
    // look and not with the original.
    EXPECT_THAT(At(0, 8), IsColor(kBlue));
    EXPECT_THAT(At(0, 0), IsColor(kGreen));
    // The merged mesh made for the first change is destroyed when the second replaces it.
    EXPECT_FALSE(before);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SpawnTest, AChangeThatFailsLeavesTheModelAsItWas) {
    package.AddMaterial("bare", "lost_png");
    Owner& owner = Build(ModelBundles::MultiSkin());
    const Handle<GameObject> object = owner.object;
    const Description shown = owner.spawn->GetVisualInfo();
    // Nine parts with nine different materials use a mesh that loads in other changes, so here the
    // number of materials is what makes the change fail.
    const auto manyMaterials = std::make_shared<VisualPropertyInfo>();
    for (int i = 0; i < 9; ++i) {
        package.AddMaterial(fmt::format("m{}", i), "red_png");
        manyMaterials->addPartElement(fmt::format("p{}", i), "hat", fmt::format("m{}_mat", i));
    }

    // The failures are a missing mesh, a material whose texture is missing, a part with a material
    // but no mesh, and too many materials.
    for (const Description& change :
         {ModelBundles::Part("head", "lost", "blue_mat"), ModelBundles::Part("head", "hat", "bare_mat"),
          ModelBundles::Part("head", "", "blue_mat"), manyMaterials}) {
        owner.Change(change);
        Settle();
        EXPECT_FALSE(owner.changing);
        // These compare identity: the same object and the very same description must still be in
        // use, not equal copies.
        EXPECT_TRUE(object && owner.spawn->GetObject() == object && owner.spawn->GetVisualInfo() == shown);
        EXPECT_TRUE(factories.GetTemplateFactory(owner.key)->IsCreated());
        // Objects made on the way to a failed change must not stay under the temporary root.
        EXPECT_EQ(GameObject::Find("TempGameObjectRoot")->GetTransform().GetChildCount(), 0);
    }
    owner.Change(ModelBundles::Part("head", "hat", "blue_mat"));
    Settle();
    // A valid change after all the failures still goes through and replaces the object they left
    // untouched.
    EXPECT_FALSE(object);
}

TEST_F(SpawnTest, AfterAFailedLoadTheNextRequestServesEveryoneWhoWaits) {
    package.AddMaterial("late", "late_png");
    // Each material fails at a different stage, one because its bundle is absent and the other
    // because its texture is. The paired function supplies what is missing.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"absent_mat", [&] { package.AddMaterial("absent", "blue_png"); }},
        {"late_mat",
         [&] {
             package.AddTexture("late", {0, 0, 255, 255});
         }},
    };
    for (const auto& [material, mend] : cases) {
        Owner& failed = Request(WithMaterial(ModelBundles::MultiSkin(), material));
        Owner& other = Build(ModelBundles::Part("body", "hat", material));
        for (const Owner* owner : {&failed, &other}) {
            EXPECT_TRUE(factories.GetTemplateFactory(owner->key)->IsEmpty());
            EXPECT_FALSE(factories.GetTemplateGameObject(owner->key));
        }
        mend();
        // Has the same key as the failed request, so its one load is expected to serve both
        // spawners.
        const Owner& next = Build(WithMaterial(ModelBundles::MultiSkin(), material));
        EXPECT_EQ(failed.arrivals + next.arrivals, 2);
        // Red, green and the added material make three. The assertion stops the test before back()
        // could be called on an empty list.
        ASSERT_EQ(failed.Skin().GetSharedMaterials().size(), 3u);
        EXPECT_TRUE(failed.Skin().GetSharedMaterials().back()->GetMainTexture());
    }
}

TEST_F(SpawnTest, TheNextWaiterLoadsWhenTheLoaderIsDestroyedAtAnyMoment) {
    // Each round destroys the loader one frame later than the last, from 0 to 11 frames, so that
    // the hand-over is tried at many stages of the load.
    for (int frames = 0; frames < 12; ++frames) {
        Owner& loader = Request(ModelBundles::MultiSkin("hero_split"));
        Owner& waiter = Request(ModelBundles::MultiSkin("hero_split"));
        RunFrames(frames);
        loader.spawn->Destroy();
        Settle();
        ASSERT_EQ(waiter.arrivals, 1) << frames;
        EXPECT_EQ(waiter.Skin().GetMesh()->GetSubMeshCount(), 2);

        waiter.spawn->Destroy();
        // Empties the cache, so that the next round loads from the start again and its frame count
        // hits a comparable stage.
        RunSeconds(150);
        EXPECT_THAT(cache.GetResMap(), IsEmpty());
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SpawnTest, WhatIsRequestedDuringAPassIsBuiltToo) {
    Owner& idle = Build(ModelBundles::Prefab());
    idle.spawn->Destroy();
    Owner& first = Build(ModelBundles::NoSkin());
    // The callback is attached after the request has been made, so the test relies on the arrival
    // coming in a later frame.
    Request(ModelBundles::NoSkin()).onShown = [&] {
        for (const auto& vpi : {ModelBundles::NoSkin(), ModelBundles::Prefab(), ModelBundles::SingleSkin()})
            Request(vpi);
        Request(ModelBundles::SingleSkin());
        factories.SubCacheTimeAfterChangeScene();
    };
    // The prefab template has no user left at this point, whereas the one without a skin is held
    // by two spawners.
    factories.ImmediateReleaseAllUnUsedFactory();
    Settle();
    // Three requests come before the pass, three from the loop in the callback, and one more
    // repeats the single-skin model: seven.
    ASSERT_EQ(owners.size(), 7u);
    for (const Owner& owner : owners) EXPECT_EQ(owner.arrivals, 1) << owner.key;
    // The users are the first model, the one with the callback and the one requested inside it.
    EXPECT_EQ(factories.GetTemplateFactory(first.key)->GetRefCount(), 3);
}

TEST_F(SpawnTest, ASplitSetComesWithItsFirstClipAndLoadsTheOthersOnDemand) {
    // Returns 0 for a clip that the controller does not list as well as for one without length, so
    // 0 means that nothing playable has been loaded.
    const auto lengthOf = [](const Owner& owner, std::string_view name) {
        for (const auto& clip : owner.object->GetComponent<Animator>()->GetController()->GetClips()) {
            if (clip->GetName() == name) return clip->GetLength();
        }
        return 0.f;
    };
    Owner& single = Build(ModelBundles::SingleSkin("hero_split"));
    Owner& changed = Build(ModelBundles::MultiSkin());
    Owner& twin = Build(ModelBundles::MultiSkin());
    changed.Change(WithMaterial(ModelBundles::MultiSkin("hero_split"), "blue_mat"));
    Settle();
    EXPECT_EQ(lengthOf(single, "stat"), 1);
    EXPECT_EQ(lengthOf(single, "attack"), 0);
    EXPECT_TRUE(single.spawn->TryLoadAnimAssetBeforePlay("run", {}));
    EXPECT_FALSE(changed.spawn->GetAllAnimationLoadCompleted());
    EXPECT_TRUE(twin.spawn->GetAllAnimationLoadCompleted());

    std::vector<std::pair<int, std::string>> played;
    const auto play = [&](int id, const std::string& name) { played.emplace_back(id, name); };
    EXPECT_FALSE(changed.spawn->TryLoadAnimAssetBeforePlay("attack", play));
    // Both calls return false, but only the listed clip leads to a callback later. A caller cannot
    // take false as a promise that it will be called.
    EXPECT_FALSE(changed.spawn->TryLoadAnimAssetBeforePlay("unlisted", play));
    Settle();
    EXPECT_THAT(played, testing::ElementsAre(testing::Pair(changed.spawn->GetId(), "attack")));
    // Each length is 1, so a clip loaded for one model also reaches the other model that uses the
    // same split set.
    EXPECT_EQ(lengthOf(single, "attack") + lengthOf(changed, "attack"), 2);
    EXPECT_TRUE(single.spawn->GetAllAnimationLoadCompleted());
}

TEST_F(SpawnTest, DamagedContentIsLoggedAndNobodyWaitsForIt) {
    package.AddModelBundle("empty", {{"note.txt", ""}});
    package.AddModelBundle("bad_mat", {{"bad.material.json", R"({"shader": "Engine/Opaque"})"}, {"bad_info.txt", "["}});
    package.AddMaterial("blank", "empty");
    const auto single = [](std::string mesh, std::string material, std::string bone, std::string animations) {
        const Description vpi = ModelBundles::Part("body", std::move(mesh), std::move(material));
        vpi->setBoneAndAnim(std::move(bone), std::move(animations));
        return vpi;
    };
    // Each case damages one thing and names the message it must leave. The empty mesh appears
    // twice because it is reported differently with a skeleton and without one.
    const std::pair<Description, std::string> cases[] = {
        {single("empty", "red_mat", "hero_bone", "hero_anim"), "create template failed"},
        {single("body", "empty", "hero_bone", "hero_anim"), "Model materil is null"},
        {single("body", "bad_mat", "hero_bone", "hero_anim"), "texture table"},
        {single("body", "blank_mat", "hero_bone", "hero_anim"), "DecodeTextureFromBundleDirectly failed"},
        {single("head", "red_mat", "empty", "hero_anim"), "characterBase is null"},
        {single("legs", "red_mat", "hero_bone", "empty"), "Load animatiorController failed"},
        {single("empty", "blue_mat", "", ""), "Template game object is still null"},
    };
    for (const auto& [vpi, message] : cases) {
        // Keeps a message logged by an earlier case from satisfying this one.
        log.Clear();
        EXPECT_TRUE(Build(vpi).object) << message;
        EXPECT_TRUE(log.Has(message)) << message;
    }
}

TEST_F(SpawnTest, ADummyStandsInWhileABundleIsDownloaded) {
    HttpServer server;
    package.OfferNewerPrefab(server);

    Owner& owner = Build(ModelBundles::Prefab());
    EXPECT_EQ(owner.object->GetName(), "EmptyDummyGameObject");
    ASSERT_TRUE(RunUntil([&] {
        // Drives the download service from the waiting condition, so that the download moves on
        // along with the frames.
        ResService::GetInstance().Update(0);
        return owner.arrivals > 0;
    }));
    EXPECT_EQ(owner.dummies, 1);
    EXPECT_TRUE(owner.object->GetTransform().Find("Lid"));
}

TEST_F(SpawnTest, ALoadedDummyGoesOnlyToThoseWhoStillWantIt) {
    CommonConst::ModelUseEmptyDummyGameObject = false;
    Owner& gone = Request(ModelBundles::NoSkin(), true);
    Owner& patient = Request(ModelBundles::NoSkin(), true);
    Owner& eager = Request(ModelBundles::NoSkin(), true);
    gone.spawn->Destroy();
    eager.onShown = [&] {
        // The callback also runs when the real model arrives, and must not request it again then.
        if (!eager.spawn->IsUsingDummy()) return;
        eager.spawn->SetUsingDummy(false);
        eager.spawn->GenerateByTemplateFactory(eager.key, ModelBundles::NoSkin());
    };
    Settle();
    EXPECT_FALSE(gone.spawn->GetObject());
    EXPECT_TRUE(patient.arrivals == 0 && patient.object->GetComponentInChildren<MeshRenderer>());
    EXPECT_EQ(eager.dummies + eager.arrivals, 2);

    factories.ImmediateReleaseAllUnUsedFactory();
    EXPECT_TRUE(factories.GetTemplateGameObject(ObjectSpawn::CircleShadowResPath));
    EXPECT_FALSE(log.Has("already exit template"));
}

TEST_F(SpawnTest, RandomUseLeavesNothingBehind) {
    package.AddMaterial("bare", "lost_png");
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(13);
    const auto pick = [&](std::initializer_list<const char*> names) { return names.begin()[random() % names.size()]; };
    const auto material = [&] { return pick({"red_mat", "green_mat", "blue_mat", "bare_mat", "lost_mat"}); };
    std::vector<Owner*> living;
    int depth = 0;
    std::function<void()> act = [&] {
        // Requests and changes can end in onShown, which calls this function again. The limit
        // allows four nested levels.
        if (depth > 3) return;
        ++depth;
        Owner* const some = living.empty() ? nullptr : living[random() % living.size()];
        // Of 20 choices, 0 to 8 create a model, 9 to 13 destroy one, 14 releases unused resources
        // and 15 to 19 change parts. With nobody living a model is always created, and with twelve
        // living the choices 0 to 8 destroy one instead.
        if (const unsigned choice = random() % 20; !some || (choice < 9 && living.size() < 12)) {
            const char* animations = pick({"hero_anim", "hero_split"});
            const Description kinds[] = {ModelBundles::Prefab(), ModelBundles::Part("body", "legs", material()),
                                         ModelBundles::SingleSkin(animations),
                                         WithMaterial(ModelBundles::MultiSkin(animations), material())};
            const Description vpi = kinds[random() % 4];
            vpi->setRapidCreate(random() % 2);
            living.push_back(&Request(vpi));
            living.back()->onShown = act;
        } else if (choice < 14) {
            // Removed from the list first, so that nothing run by Destroy can pick this owner
            // again.
            std::erase(living, some);
            some->spawn->Destroy();
        } else if (choice == 14) {
            factories.ImmediateReleaseAllUnUsedFactory();
            cache.ImmediateReleaseAllUnUsedCache();
        } else if (some->arrivals > 0 && !some->changing) {
            some->Change(ModelBundles::Part("head", pick({"head", "hat"}), material()));
        }
        --depth;
    };
    for (int step = 0; step < 3000; ++step) {
        act();
        // Every second step runs a frame, usually a tenth of a second long. About one in fifty
        // lasts 7 seconds, which lets time limits expire in the middle of the activity.
        if (step % 2 == 0) RunFrameOf(random() % 50 == 0 ? 7 : 0.1);
    }
    for (Owner* owner : living) owner->spawn->Destroy();
    RunSeconds(200);

    for (const auto& factory : factories.GetAllTemplateFactory()) {
        // Factories of failed loads may stay listed, so the check is that they hold nothing, not
        // that the list is empty.
        EXPECT_TRUE(factory->IsEmpty()) << factory->GetTemplateKey();
    }
    EXPECT_THAT(cache.GetResMap(), IsEmpty());
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), 0);
    for (const char* root : {"TempGameObjectRoot", "ModelTemplatePool", "BoneTemplatePool"}) {
        EXPECT_EQ(GameObject::Find(root)->GetTransform().GetChildCount(), 0) << root;
    }
    // Missing materials make some errors normal here, so only messages that point to broken
    // bookkeeping are ruled out.
    for (const char* trouble : {"create template failed", "status invalid", "has been destroyed", "Cannot combine"}) {
        EXPECT_FALSE(log.Has(trouble)) << trouble;
    }
}

}  // namespace
}  // namespace ferro
