/*
 * Checks the life of effects in the shared manager: creation, loading, pooling, the particle
 * budget, expiry of templates and the texture cache. An effect added to the package stays a
 * placeholder until its loads are finished, whereas a preloaded one is usable at once, and tests
 * choose between the two to control timing. Objects are looked up by name under the pool roots to
 * see whether a template or copy still exists. Some results are read only after a frame, when
 * destroyed objects are really gone.
 */
#include <gmock/gmock.h>

#include "core/ClientRoot.h"
#include "platform/engine/particles/ParticleRenderer.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/Texture2D.h"
#include "shell/device/QualityRecords.h"
#include "shell/diagnostics/StatHelper.h"
#include "support/EffectPackage.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using testing::ElementsAre;

class Effects : public testing::Test {
protected:
    // Defaults describe an ordinary effect, which is neither forced nor part of the UI and hides
    // nothing.
    Handle<ParticleInstance> Create(std::string_view name, FxWeight weight = FxWeight::DestroyOnLoad,
                                    bool force = false, FxHideStrategy strategy = FxHideStrategy::NotHide) {
        return manager.CreateParticleInstance(name, {1, 2, 3}, weight, {}, force, strategy);
    }

    // Looks for the template itself, so effects created from it do not affect the answer.
    static bool HasTemplate(std::string_view name) {
        return static_cast<bool>(GameObject::Find("FxTemplatePool")->GetTransform().Find(name));
    }

    EffectPackage package;
    LogCapture log;
    FxManager& manager = FxManager::GetInstance();
};

TEST_F(Effects, WhatIsSetOnThePlaceholderReachesTheRealObject) {
    package.AddEffect("spark");
    // The differing case shows that both names lead to the same effect.
    const Handle<ParticleInstance> abandoned = Create("spark"), fx = Create("SPARK");
    // Given up before its load finishes, it must not turn into a real object later. That is why
    // one real effect is counted below.
    abandoned->DestroyOrCacheObject();
    EXPECT_FALSE(fx->IsCreateComplete());
    // Scale and layer are set while only the placeholder exists and have to be carried over when
    // the real object arrives.
    fx->SetScale(3);
    fx->SetLayer(7);
    package.FinishLoads();

    ASSERT_TRUE(fx->IsCreateComplete());
    EXPECT_EQ(manager.GetTotalNonFakeEffectCount(), 1);
    EXPECT_EQ(fx->Pos(), Vector3(1, 2, 3));
    const Handle<GameObject> object = fx->InstanceObject();
    EXPECT_EQ(object->GetLayer(), 7);
    fx->SetScale(1);
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->GetStartSize(), 6);

    fx->DestroyOrCacheObject();
    // Destruction takes effect by the end of the frame, so the handle is tested after one has run.
    RunFrames(1);
    EXPECT_FALSE(object) << "a scaled object is not pooled";
    EXPECT_THAT(log.Errors(), ElementsAre());
}

TEST_F(Effects, APooledObjectComesBackWithoutItsForcedLoop) {
    package.Preload("spark");
    const Handle<ParticleInstance> first = Create("spark");
    const Handle<ParticleSystem> system = first->GetComponent<ParticleSystem>();
    first->SetForceLoop(true);
    first->Play(false);
    EXPECT_TRUE(system->GetSettings().loop);
    first->DestroyOrCacheObject();

    // The same particle system returns under a new instance. The old instance's handle is dead,
    // and the loop forced on by the first user has been undone.
    EXPECT_EQ(Create("spark")->GetComponent<ParticleSystem>(), system);
    EXPECT_FALSE(first);
    EXPECT_FALSE(system->GetSettings().loop);
}

TEST_F(Effects, OverTheBudgetOnlyForcedAndUiEffectsAreReal) {
    package.Preload("spark");
    // With a limit of 1, the second effect is still real because one running effect does not
    // exceed it. The third finds two and gets a fake object.
    QualityRecords::GetQualityInfo()->mParticleBalanceCount = 1;
    Create("spark")->Play(false);
    Create("spark")->Play(false);
    const Handle<ParticleInstance> leftOut = Create("spark");
    EXPECT_FALSE(Create("spark", FxWeight::UI)->IsUsingFakeObject());
    EXPECT_FALSE(Create("spark", FxWeight::DestroyOnLoad, true)->IsUsingFakeObject());
    // Hiding all effects outranks both exemptions, being UI and being forced.
    StatHelper::SetHideAllEffect(true);
    EXPECT_TRUE(Create("spark", FxWeight::UI, true)->IsUsingFakeObject());

    package.FinishLoads();
    // Finishing the loads completes the instance but does not make it real: the decision fell when
    // it was created.
    EXPECT_TRUE(leftOut->IsCreateComplete() && leftOut->IsUsingFakeObject());
    EXPECT_EQ(manager.GetTotalEffectCount(), 6);
    // Of six effects, the two played ones, the UI one and the first forced one are real.
    EXPECT_EQ(manager.GetTotalNonFakeEffectCount(), 4);
}

TEST_F(Effects, TheLifeTimeCountsDelayBurstsAndDurationAtThePlaySpeed) {
    package.Preload("blast", R"({"components": [{"type": "ParticleSystem", "emitter": {"delay": 0.5, "lifetime": 1,
        "duration": 2, "loop": false, "bursts": [{"time": 0, "count": 1}, {"time": 0.2, "count": 1}]}}]})");
    const Handle<ParticleInstance> fx = Create("blast");
    fx->SetPlaySpeed(2);
    EXPECT_FLOAT_EQ(fx->LifeTime(), 2.35f);
    // Going back to normal speed leaves the life time at the figure obtained for double speed.
    fx->SetPlaySpeed(1);
    EXPECT_FLOAT_EQ(fx->LifeTime(), 2.35f);
}

TEST_F(Effects, AnAnimatedEffectIsSwitchedPartByPartAndCanStillBeReusedInTheUi) {
    package.Preload("ring", R"({"components": [{"type": "ClipPlayer", "clip": "grow"},
                                               {"type": "ParticleSystem", "emitter": {"lifetime": 1}}]})",
                    {{"grow.clip.json", R"({"bones": {"": {"scale": [[0, 1, 1, 1], [2, 3, 3, 3]]}}})"}});
    Handle<ParticleInstance> fx = Create("ring");
    const Handle<GameObject> object = fx->InstanceObject();
    // The clip's last key lies at 2, and that becomes the effect's life time.
    EXPECT_EQ(fx->LifeTime(), 2);
    fx->Play(false);
    RunFrames(30);
    // The clip grows the scale from 1 to 3 in 2 seconds, so 1.4 is passed after 0.4 seconds.
    EXPECT_GT(object->GetTransform().GetLocalScale().x, 1.4f);
    fx->DestroyOrCacheObject();
    // An animated object stays active in the pool. Its particles are cleared and its renderer is
    // switched off instead.
    EXPECT_TRUE(object->IsActiveSelf());
    EXPECT_TRUE(object->GetComponent<ParticleSystem>()->GetParticles().empty());
    EXPECT_FALSE(object->GetComponent<ParticleRenderer>()->IsEnabled());

    fx = Create("ring", FxWeight::UI);
    ASSERT_EQ(fx->InstanceObject(), object);
    // Reused for the UI, the same object is inactive until it is played, and playing must also
    // switch the renderer back on.
    EXPECT_FALSE(object->IsActiveSelf());
    fx->Play(false);
    RunFrames(30);
    EXPECT_FALSE(object->GetComponent<ParticleSystem>()->GetParticles().empty());
    EXPECT_TRUE(object->GetComponent<ParticleRenderer>()->IsActiveAndEnabled());
}

TEST_F(Effects, TheMainRolesCopyIsReducedServedFirstAndOutlastsAnOrdinaryClear) {
    package.AddEffect("skill", R"({"children": [{"name": "a_gj"}, {"name": "b_zj"}]})");
    // The copy is made in advance with its middle level hidden, so it suits only requests with the
    // same strategy.
    manager.PreLoadMainRoleFxTemplate("skill", {}, FxWeight::DestroyOnLoad, FxHideStrategy::HideMiddleLevel);
    package.FinishLoads();
    const Handle<Transform> kept = GameObject::Find("PreInstanceMainRoleEffectRoot")->GetTransform().Find("skill");
    ASSERT_TRUE(kept);
    // The names ending in _zj belong to the middle level and those ending in _gj to the high one,
    // as the two strategies show.
    EXPECT_FALSE(kept->Find("b_zj")->GetGameObject().IsActiveSelf());

    // Another strategy gets a separate object, which leaves the prepared copy free for the
    // matching request below.
    const Handle<Transform> high =
        Create("skill", FxWeight::DestroyOnLoad, false, FxHideStrategy::HideHighLevel)->GetTransform();
    EXPECT_FALSE(high->Find("a_gj")->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(high->Find("b_zj")->GetGameObject().IsActiveSelf());
    const Handle<ParticleInstance> fx =
        Create("skill", FxWeight::DestroyOnLoad, false, FxHideStrategy::HideMiddleLevel);
    EXPECT_EQ(fx->GetTransform(), kept);
    fx->DestroyOrCacheObject();

    package.Preload("kept");
    // An ordinary clear drops the skill template but spares the preloaded one and the main role's
    // copy. The second pass, with true, removes those too.
    for (const bool highWeightToo : {false, true}) {
        manager.ClearAllCache(highWeightToo);
        RunFrames(1);
        EXPECT_FALSE(HasTemplate("skill"));
        EXPECT_EQ(HasTemplate("kept"), !highWeightToo);
        EXPECT_EQ(static_cast<bool>(kept), !highWeightToo);
    }
}

TEST_F(Effects, AnUnusedTemplateExpiresAndLetsGoOfItsTextureBundles) {
    package.AddFile("/misc/android/effect.json", R"({"m_ResourcesInfo": {"spark_prefab": ["dot_png", "shared"]}})");
    // The dependencies have to be known before the template is requested, since they decide which
    // texture bundles go with it.
    manager.ReadEffectDependencyConfig();
    package.AddBundle("effect/dot_png.ferro3d", {});
    package.AddBundle("effect/shared.ferro3d", {});
    package.AddEffect("spark");
    package.AddEffect("pooled");
    manager.PreLoadCommonFxTemplate("spark", {}, FxWeight::DestroyOnLoad);
    const Handle<ParticleInstance> pooled = Create("pooled");
    package.FinishLoads();
    // The object goes back to the pool, and as long as it lies there its template does not expire.
    pooled->DestroyOrCacheObject();

    // Three frames of 2.5 add up to 7.5. The unused template survives 5 and is gone at 7.5, and
    // the one bundle still open closes with it.
    for (const bool stays : {true, true, false}) {
        RunFrameOf(2.5);
        package.FinishLoads();
        EXPECT_EQ(HasTemplate("spark"), stays);
        EXPECT_EQ(Bundle::GetAllOpen().size(), stays ? 1u : 0u);
        EXPECT_TRUE(HasTemplate("pooled"));
    }
}

TEST_F(Effects, LoadsAreHeldBackWhileTheFirstScreenIsUp) {
    package.AddEffect("spark");
    ClientRoot::instance = GameObject::Create()->AddComponent<ChainLightingFx>();
    FxManager::isFirstScreenUp = [] { return true; };
    const Handle<ParticleInstance> fx = Create("spark");
    package.FinishLoads();
    // Finishing the loads has no effect yet, because the request is held back while the screen
    // reports itself as up.
    EXPECT_FALSE(fx->IsCreateComplete());

    // The query is cleared before the close is announced, so the held load is released with the
    // screen already down.
    FxManager::isFirstScreenUp = nullptr;
    FxManager::OnFirstScreenClose();
    package.FinishLoads();
    EXPECT_TRUE(fx->IsCreateComplete());
}

TEST_F(Effects, DependenciesComeAfterTheirOwnAndACycleIsCut) {
    const EffectDependInfo info = EffectDependInfo::Parse(R"({"m_ResourcesInfo": {
        "a": ["tex", "shared"], "shared": ["tex2"], "twice": ["shared", "shared"], "x": ["y"], "y": ["x"]}})");
    // Dependencies of dependencies come first, then the direct ones in their listed order: tex2 is
    // needed by shared and therefore leads.
    EXPECT_THAT(info.GetAllDepenList("a"), ElementsAre("tex2", "tex", "shared"));
    // Repeated entries are not merged, so each mention of shared brings its own tex2.
    EXPECT_THAT(info.GetAllDepenList("twice"), ElementsAre("tex2", "tex2", "shared", "shared"));
    EXPECT_THAT(log.Errors(), ElementsAre());
    // From x the walk enters y and meets x again, where it stops. That yields x for y's list, then
    // y for x's own.
    EXPECT_THAT(info.GetAllDepenList("x"), ElementsAre("x", "y"));
    EXPECT_TRUE(log.Has("cyclic"));

    package.AddFile("/misc/android/effect.json", R"({"m_ResourcesInfo": {"a": 1}})");
    manager.ReadEffectDependencyConfig();
    EXPECT_TRUE(log.Has("Load File effect.json error: "));
}

TEST_F(Effects, TheFirstSharedTextureOfAKeyStaysAndAClampKeyClampsIt) {
    const Ref<Texture2D> first = MakeAsset<Texture2D>(2, 2), second = MakeAsset<Texture2D>(2, 2);
    manager.AddTextureToCache("glow_clamp", first);
    // The key is taken, so the second texture is ignored and not clamped either, as its wrap mode
    // shows below.
    manager.AddTextureToCache("glow_clamp", second);
    manager.AddTextureToCache("tile", second);
    EXPECT_EQ(manager.TryGetCacheTexture("glow_clamp"), first);
    EXPECT_EQ(first->GetWrap(), TextureWrap::Clamp);
    EXPECT_EQ(second->GetWrap(), TextureWrap::Repeat);

    manager.ReleaseAllCacheEffectTexture();
    EXPECT_FALSE(manager.TryGetCacheTexture("tile"));
    EXPECT_TRUE(second) << "forgotten, not destroyed";
}

}  // namespace
}  // namespace ferro
