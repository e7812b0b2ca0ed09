/*
 * Runs the model cache through simulated time and checks when its entries leave. The tests put
 * assets into the one shared ModelResourceManager, let frames pass, and then look entries up or
 * count them. An entry goes once it has been idle for the time of its entity type, unless a
 * reference count holds it. Handles serve as witnesses: they turn false when the asset behind them
 * is destroyed, while a Ref would keep it alive.
 */
#include <gtest/gtest.h>

#include "assets/loaders/AsyncResLoader.h"
#include "assets/model_cache/ModelResourceManager.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Template.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"

namespace ferro {
namespace {

using enum ModelResourceManager::ResCacheType;

// Four frames of a quarter second make one second, so 70 seconds are 280 small steps instead of a
// single jump past several passes.
void RunSeconds(int seconds) {
    for (int i = 0; i < seconds * 4; ++i) RunFrameOf(0.25);
}

class ModelResourceManagerTest : public testing::Test {
protected:
    void AddMaterial(const std::string& name, EntityType type = EntityType::NPC) {
        cache.SetResCache(MakeAsset<Material>(), MaterialType, name, type);
        cache.AddMaterialTextureProperty(name, {});
    }

    ModelResourceManager& cache = ModelResourceManager::GetInstance();
};

TEST_F(ModelResourceManagerTest, AnIdleEntryGoesInTheFirstPassAfterTheTimeOfItsKind) {
    const std::pair<EntityType, int> kinds[] = {{EntityType::NPC, 60},
                                                {EntityType::Pet, 100},
                                                {EntityType::Wing, 120},
                                                {EntityType::OtherRole, 150},
                                                {EntityType::MainRole, 180}};
    for (const auto& [type, seconds] : kinds) {
        // The name can be used again in every round because the round before ended with the entry
        // gone.
        AddMaterial("idle", type);
        RunSeconds(seconds - 1);
        EXPECT_TRUE(cache.TryGetCacheMaterial("idle")) << ToString(type);
        // For an NPC the checks fall at 59 and 65 seconds around a limit of 60, which leaves a
        // pass five seconds to come round. The look-up at 59 must not restart the idle time, or
        // the entry would still be there at 65.
        RunSeconds(6);
        EXPECT_FALSE(cache.TryGetCacheMaterial("idle")) << ToString(type);
    }
}

TEST_F(ModelResourceManagerTest, EntriesGoOneAFrameAndOnlyWhenNobodyHoldsThem) {
    for (const char* name : {"a", "b", "c", "held"}) AddMaterial(name);
    EXPECT_TRUE(cache.AddResRefCount({MaterialType, "held"}));
    // The type is part of the key: "held" exists as a material, so counting it as a texture is
    // refused.
    EXPECT_FALSE(cache.AddResRefCount({TextureType, "held"}));

    while (cache.GetResMap().size() == 4) RunFrameOf(0.25);
    for (const size_t left : {3, 2, 1, 1}) {
        EXPECT_EQ(cache.GetResMap().size(), left);
        RunFrames(1);
    }

    // Releasing once too often leaves no debt.
    for (int i = 0; i < 2; ++i) cache.SubResRefCount({MaterialType, "held"});
    // The count was 1 and two releases must leave it at 0, not -1. This one reference then makes
    // it 1 and outlasts the 60 seconds of an NPC entry.
    cache.AddResRefCount({MaterialType, "held"});
    RunSeconds(70);
    EXPECT_TRUE(cache.TryGetCacheMaterial("held"));
}

TEST_F(ModelResourceManagerTest, AMaterialTakesItsTexturesWithIt) {
    Handle<Texture2D> texture;
    {
        const Ref<Texture2D> made = MakeAsset<Texture2D>(1, 1);
        made->SetName("skin");
        texture = made.Get();
        const Ref<Material> material = MakeAsset<Material>();
        material->SetMainTexture(made);
        cache.SetResCache(made, TextureType, "skin", EntityType::MainRole);
        // This reference stands for the material's use of the texture. When "cloth" goes, the
        // texture listed for it as "skin_png" loses it, so "skin" is gone by second 76 although a
        // MainRole entry may idle for 180.
        cache.AddResRefCount({TextureType, "skin"});
        cache.SetResCache(material, MaterialType, "cloth", EntityType::NPC);
        cache.AddMaterialTextureProperty("cloth", {{"_MainTex", "skin_png"}});
    }
    RunSeconds(65);
    EXPECT_FALSE(cache.GetMaterialTextureProperty("cloth"));
    EXPECT_TRUE(texture);
    RunSeconds(11);
    EXPECT_FALSE(texture);
}

TEST_F(ModelResourceManagerTest, LowMemoryFreesAtOnceWhatHasBeenIdleForTheLeastTime) {
    AddMaterial("old", EntityType::MainRole);
    cache.SetResCache(MakeAsset<Template>("characterbase"), GameObjectType, "bones", EntityType::NPC);
    const Handle<GameObject> copy = cache.TryGetCacheBone("bones");
    EXPECT_TRUE(copy->IsActiveInHierarchy());
    RunSeconds(2);
    cache.SubCacheTimeAfterChangeScene();
    // Added after the idle times were cut, so it has been idle for no time and is the one entry
    // that the release below spares.
    AddMaterial("new");

    cache.ImmediateReleaseAllUnUsedCache();
    EXPECT_EQ(cache.GetResMap().size(), 1u);
    EXPECT_TRUE(cache.TryGetCacheMaterial("new"));
    // The pooled bone template goes with its entry, but the copy handed out earlier belongs to the
    // caller and lives on.
    EXPECT_EQ(GameObject::Find("BoneTemplatePool")->GetTransform().GetChildCount(), 0);
    EXPECT_TRUE(copy);
}

TEST_F(ModelResourceManagerTest, AMaterialThatTheTypedLoaderHasLoadedIsSharedFromThenOn) {
    BundlePackage package;
    package.AddBundle("glow.ferro3d", {{"glow.material.json", R"({"shader": "Engine/Additive"})"}});
    std::vector<Ref<Material>> answers;
    const auto load = [&] { AsyncResLoader::LoadMatFromBundle("glow.ferro3d", [&](auto m) { answers.push_back(m); }); };
    load();
    // Longer than the longest idle time above, 180 seconds, yet the second load must answer with
    // the very same object.
    RunSeconds(200);
    load();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0] && answers[0] == answers[1]);
}

}  // namespace
}  // namespace ferro
