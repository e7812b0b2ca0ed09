/*
 * Checks ray casts and trigger messages against boxes and a mesh whose hits can be worked out by
 * hand. A helper gives each box a name, so the result of a cast reads as a short string in the
 * order of the hits. Casts run straight after objects are made, moved or destroyed, with no frame
 * between, so a query has to see the scene as it is now. The trigger test advances time itself and
 * reads what two logging components gathered.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Time.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Frames.h"

namespace ferro {
namespace {

// Both messages go into one string, + for entering and = for staying, so their order and number
// are compared at once.
class OverlapLog : public Component, public TriggerListener {
    FERRO_OBJECT(OverlapLog, Component);

public:
    std::string text;

private:
    void OnTriggerEnter(Collider& other) override { text += "+" + other.GetName(); }
    void OnTriggerStay(Collider& other) override { text += "=" + other.GetName(); }
};

FERRO_DESCRIBE(OverlapLog) {}

Handle<BoxCollider> MakeBox(std::string name, Vector3 position, int layer = 0) {
    const auto object = GameObject::Create(std::move(name));
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    return object->AddComponent<BoxCollider>();
}

std::string Names(const std::vector<RaycastHit>& hits) {
    std::string names;
    for (const RaycastHit& hit : hits) names += hit.collider->GetName();
    return names;
}

TEST(Physics, CastsChooseByDistanceLayerTriggerAndActivity) {
    // Made in the order c, a, b so that a sorted result cannot come from the order of creation.
    const auto c = MakeBox("c", {0, 0, 9}, 5), a = MakeBox("a", {0, 0, 3}), b = MakeBox("b", {0, 0, 6});
    MakeBox("around the start", {0, 0, 0});
    MakeBox("behind", {0, 0, -3});
    b->SetTrigger(true);
    // The direction has length 7, yet the limits below count world units: with 6, b is hit at 5.5
    // while c, at 8.5, is out of reach.
    const Ray ray{{}, {0, 0, 7}};

    EXPECT_EQ(Names(Physics::RaycastAll(ray)), "abc");
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 6)), "ab");
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 99, Layers::MaskOf(5))), "c");
    EXPECT_EQ(Names(Physics::RaycastAll(ray, 99, kEveryLayer, TriggerHandling::Ignore)), "ac");
    EXPECT_EQ(Names(Physics::RaycastAll({{}, {}})), "");
    EXPECT_EQ(Names(Physics::RaycastAll({{NAN, 0, 0}, kForward})), "");
    EXPECT_EQ(Physics::Raycast(ray)->point, Vector3(0, 0, 2.5f));
    EXPECT_EQ(Physics::Linecast({0, 500, 6}, {0, -500, 6})->normal, kUp);
    EXPECT_FALSE(Physics::Linecast({0, 500, 6}, {0, 1, 6}));

    DestroyImmediate(c);
    a->GetGameObject().SetActive(false);
    EXPECT_EQ(Names(Physics::RaycastAll(ray)), "b");
}

TEST(Physics, AFlatBoxFollowsItsTransform) {
    const auto box = MakeBox("widget", {0, 0, 5});
    box->SetCenter({50, 0, 0});
    box->SetSize({100, 20, 0});
    // The quarter turn sends local x to world y: x from 0 to 100 becomes y from 0 to 1, and the
    // height of 20 becomes x from -0.1 to 0.1.
    box->GetTransform().SetLocalPose({0, 0, 5}, FromEuler({0, 0, 90}), {0.01f, 0.01f, 0});

    EXPECT_NEAR(Physics::Raycast({{0.09f, 0.9f, 0}, kForward}).value().distance, 5, 1e-4);
    EXPECT_FALSE(Physics::Raycast({{0.11f, 0.9f, 0}, kForward}));
    EXPECT_FALSE(Physics::Raycast({{0, -0.1f, 0}, kForward}));
}

TEST(Physics, AMeshIsHitOnTheFrontOfItsTriangles) {
    const auto slope = GameObject::Create()->AddComponent<MeshCollider>();
    slope->SetMesh(MakeAsset<Mesh>(MeshData{.positions = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}, .subMeshes = {{0, 1, 2}}}));
    slope->GetTransform().SetLocalPose({0, 5, 0}, {}, {10, 2, 10});

    const RaycastHit hit = Physics::Linecast({1, 500, 5}, {1, -500, 5}).value();
    // At z 5 the slope has risen 2 * 5 / 10 above its base at 5. Its normal has to be scaled by
    // the inverse, which gives -0.2 and not -5.
    EXPECT_NEAR(hit.point.y, 6, 1e-3);
    EXPECT_NEAR(hit.normal.z / hit.normal.y, -0.2, 1e-4);
    EXPECT_FALSE(Physics::Linecast({6, 500, 5}, {6, -500, 5}));
    EXPECT_FALSE(Physics::Linecast({1, -500, 5}, {1, 500, 5}));
}

TEST(Physics, ABodySetsOffTriggersUnlessTheLayerMatrixForbids) {
    const auto gate = MakeBox("gate", {0, 0, 0}, 3), walker = MakeBox("walker", {1.1f, 0, 0}, 4);
    MakeBox("no body", {0, 0, 0});
    gate->SetTrigger(true);
    walker->GetGameObject().AddComponent<Rigidbody>();
    const auto gateLog = gate->GetGameObject().AddComponent<OverlapLog>();
    const auto walkerLog = walker->GetGameObject().AddComponent<OverlapLog>();
    Time::SetFixedDeltaTime(0.125f);
    const auto step = [] { RunFrameOf(0.125); };

    step();
    EXPECT_EQ(gateLog->text, "");
    // The boxes start 0.1 apart. Turned by 45 degrees, the walker's corner reaches x 0.39, inside
    // the gate's edge at 0.5.
    walker->GetTransform().SetEulerAngles({0, 45, 0});
    step();
    step();
    Physics::IgnoreLayerCollision(3, 4);
    step();
    // The layers are named in the other order, since a pair has no direction. The ignored step
    // ended the contact, so the next one logs + again.
    Physics::IgnoreLayerCollision(4, 3, false);
    step();
    EXPECT_EQ(gateLog->text, "+walker=walker+walker");
    EXPECT_EQ(walkerLog->text, "+gate=gate+gate");
}

}  // namespace
}  // namespace ferro
