/*
 * Checks how pooled objects are handed out and released, and how an Instance follows the object it
 * wraps. The pool tests fill a GameObjectPool of 16 places and read the order of releases from its
 * callback; time comes from ClientRoot::GlobalNowTime, which they set by hand. The Instance tests
 * build small hierarchies and look at what is found, changed or carried over after Cast and
 * ReplaceInstanceObject.
 */
#include <gmock/gmock.h>

#include "assets/pools/GameObjectPool.h"
#include "assets/pools/Instance.h"
#include "core/ClientRoot.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/render/MeshRenderer.h"

namespace ferro {
namespace {

using testing::ElementsAre;

class ObjectPools : public testing::Test {
protected:
    // Names carry the order of insertion, so "a0" is the oldest object under "a" and the expected
    // lists show age as well as key.
    void Fill(const std::string& key, int count) {
        for (int i = 0; i < count; ++i) pool.AddCache(key, GameObject::Create(key + std::to_string(i)));
    }

    std::vector<std::string> TickAt(float time) {
        ClientRoot::GlobalNowTime = time;
        pool.Update();
        // Taking the list empties it, so each call reports just the releases of its own pass.
        return std::exchange(released, {});
    }

    std::vector<std::string> released;
    // Declared after the list its callback writes to, so the pool is destroyed first and the list
    // outlives it.
    GameObjectPool pool{[this](Handle<GameObject> object) { released.push_back(object->GetName()); }, 16};
};

TEST_F(ObjectPools, HandOutTheOldestAndThinOutWhenFull) {
    Fill("a", 10);
    Fill("b", 4);
    Fill("c", 2);
    const Handle<GameObject> extra = GameObject::Create();
    EXPECT_FALSE(pool.AddCache("", extra));
    // Ten, four and two objects fill the 16 places, so this one forces a thinning: "a" loses
    // three, "b" one and "c" none, the oldest first. Adding the same object again is refused.
    EXPECT_TRUE(pool.AddCache("c", extra));
    EXPECT_FALSE(pool.AddCache("c", extra));
    EXPECT_THAT(released, ElementsAre("a0", "a1", "a2", "b0"));
    EXPECT_EQ(pool.TryHitCache("a")->GetName(), "a3");
    EXPECT_FALSE(pool.TryHitCache("d"));

    pool.ClearAllCache();
    // Four went in the thinning and one was handed out, so 12 of the 17 are left to release: 4 +
    // 12 = 16.
    EXPECT_EQ(released.size(), 16u);
    EXPECT_FALSE(pool.IsContainCacheInfo("a"));
}

TEST_F(ObjectPools, ShrinkIdleKeysWithinTheFrameBudget) {
    Fill("a", 10);
    Fill("b", 1);
    Fill("hit", 2);
    EXPECT_THAT(TickAt(10), ElementsAre());
    pool.TryHitCache("hit");
    // The hit at 10 keeps "hit" out of this pass. Four objects go in it, three of "a" and the only
    // one of "b", whose key disappears too; two more of "a" follow in the next pass.
    EXPECT_THAT(TickAt(15), ElementsAre("a0", "a1", "a2", "b0"));
    EXPECT_FALSE(pool.IsContainCacheInfo("b"));
    EXPECT_THAT(TickAt(15.1f), ElementsAre("a3", "a4"));
    EXPECT_THAT(TickAt(20), ElementsAre());
    // With a speed of 2 the next release takes two objects, "a5" and "a6".
    pool.CalShrinkSpeed("a", 2);
    EXPECT_THAT(TickAt(21), ElementsAre("a5", "a6"));
}

TEST(Instance, FindsComponentsAndBonesOfWhatItWrapsNow) {
    const Handle<GameObject> root = GameObject::Create("root");
    for (int i = 1; i <= Instance::kNoBone; ++i) GameObject::Create(std::to_string(i), root->GetTransform());
    const Handle<GameObject> hidden = GameObject::Create("hidden", root->GetTransform());
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    root->AddComponent<Animator>();

    Instance instance;
    EXPECT_TRUE(instance.Bones().empty());
    instance.Cast(root, false);
    // The renderer sits on an inactive child and must still be found.
    EXPECT_EQ(instance.MeshRenders().size(), 1u);
    EXPECT_EQ(instance.ObjAnimation()->GetCullingMode(), AnimatorCulling::CullTransformUpdates);
    EXPECT_TRUE(instance.GetBoneByName("255"));
    EXPECT_FALSE(instance.GetBoneByName("hidden"));

    instance.SetLayer(0);
    hidden->SetLayer(3);
    // Setting the layer it already has does nothing, so the child keeps its 3; a real change to 5
    // reaches the child again.
    instance.SetLayer(0);
    EXPECT_EQ(hidden->GetLayer(), 3);
    instance.SetLayer(5);
    EXPECT_EQ(hidden->GetLayer(), 5);

    // Casting to another object must drop the components found on the first.
    instance.Cast(GameObject::Create(), false);
    EXPECT_FALSE(instance.ObjAnimation());
    EXPECT_TRUE(instance.MeshRenders().empty());
}

TEST(Instance, AReplacementTakesThePlaceAndUnlessRotatedTheRotation) {
    for (const auto& [own, expected] : {std::pair(0.f, 90.f), std::pair(10.f, 10.f)}) {
        const Handle<Transform> parent = GameObject::Create()->GetTransform();
        // The turned parent tells local from world rotation: the old object's local 90 degrees are
        // 120 in the world, and 90 is what the replacement must get. One that already has 10
        // degrees of its own keeps them.
        parent->SetLocalEulerAngles({0, 30, 0});
        const Handle<GameObject> old = GameObject::Create("old", parent), next = GameObject::Create();
        old->GetTransform().SetLocalPose({1, 2, 3}, FromEuler({0, 90, 0}), Vector3(2));
        next->GetTransform().SetLocalEulerAngles({0, own, 0});

        Instance instance;
        instance.Cast(old, false);
        EXPECT_EQ(instance.ReplaceInstanceObject(next), old);
        EXPECT_EQ(instance.Pos(), old->GetTransform().GetPosition());
        EXPECT_EQ(next->GetTransform().GetLocalScale(), Vector3(2));
        EXPECT_NEAR(next->GetTransform().GetLocalEulerAngles().y, expected, 0.01f);
    }
}

}  // namespace
}  // namespace ferro
