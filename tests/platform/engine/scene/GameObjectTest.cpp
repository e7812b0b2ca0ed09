/*
 * Takes scene objects through creation, reparenting, messages, scene changes, templates and
 * destruction, and checks what is left. The component tests attach a Probe, step the loop with
 * RunFrames and compare the journal, which TakeJournal empties, so an expectation covers only what
 * happened since the last take. Some effects show inside the call and others only after a frame,
 * so where RunFrames stands among the checks is part of the test.
 */
#include <gmock/gmock.h>

#include <random>

#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/ObjectTree.h"
#include "platform/engine/scene/Probe.h"
#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"

namespace ferro {
namespace {

using testing::HasSubstr;

Handle<Probe> MakeProbe(std::string name, Handle<Transform> parent = {}) {
    return GameObject::Create(std::move(name), parent)->AddComponent<Probe>();
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-3f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST(Component, LivesThroughItsCallbacksInOrder) {
    const Handle<Probe> probe = MakeProbe("a");
    EXPECT_EQ(Probe::TakeJournal(), "a.create a.enable");
    RunFrames(2);
    // Start comes once, ahead of the first frame only, and enabling the probe again below does not
    // repeat it.
    EXPECT_EQ(Probe::TakeJournal(), "a.start a.frame a.late a.frame a.late");

    probe->SetEnabled(false);
    RunFrames(1);
    probe->SetEnabled(true);
    // Destroy waits for the frame to run: the handle still holds, the frame and late callbacks
    // still come, and the second call adds no second destroy.
    Destroy(probe->GetGameObject());
    Destroy(probe->GetGameObject());
    EXPECT_TRUE(probe);
    RunFrames(1);
    EXPECT_EQ(Probe::TakeJournal(), "a.disable a.enable a.frame a.late a.disable a.destroy");
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->GetName(), MissingObject);
    EXPECT_FALSE(Probe::StaticType().Overrides(Callback::FixedStep));
}

TEST(Component, WaitsUnderAnInactiveObject) {
    const Handle<GameObject> parent = GameObject::Create("parent");
    parent->SetActive(false);
    const Handle<Probe> woken = MakeProbe("woken", parent->GetTransform());
    // Only the component goes. As it never got its create, it gets no disable or destroy either.
    DestroyImmediate(MakeProbe("unused", parent->GetTransform()));
    RunFrames(1);
    EXPECT_EQ(Probe::TakeJournal(), "");
    EXPECT_FALSE(GameObject::Find("woken"));

    // Moving to the root makes the object active, and the callbacks it waited for run inside the
    // call.
    woken->GetTransform().SetParent({});
    EXPECT_EQ(Probe::TakeJournal(), "woken.create woken.enable");
}

TEST(Component, FailureInOneCallbackSparesTheOthers) {
    const LogCapture log;
    MakeProbe("a");
    MakeProbe("b");
    Probe::OnEvent = [](Probe& probe, std::string_view event) {
        if (probe.GetName() == "a" && event == "frame") ThrowMissingObject();
    };
    RunFrames(1);
    // Note writes to the journal before it calls the handler, so a.frame appears although it
    // throws, and a still gets its late callback.
    EXPECT_THAT(Probe::TakeJournal(), HasSubstr("a.frame b.frame a.late"));
    EXPECT_EQ(log.Count("Probe on 'a'"), 1);
}

TEST(Component, CallbacksMayDoAnythingToTheScene) {
    // It ends the program.
    test::InOwnProcess([] {
        EngineLog::SetConsoleEnabled(false);
        std::mt19937 random(7);
        std::vector<Handle<Probe>> probes;
        std::map<int, std::string> lastEvent;
        int budget = 0;
        const auto anyTransform = [&] {
            const Handle<Probe> probe = probes[random() % probes.size()];
            return probe ? Handle(probe->GetTransform()) : nullptr;
        };
        Probe::OnEvent = [&](Probe& probe, std::string_view event) {
            // Maps each event to the states it may follow, matched as part of the text: enable may
            // come after create or disable. Start, frame and late need an enabled probe but are
            // not stored as a state.
            static const std::map<std::string_view, std::string> kMayFollow = {
                {"create", ""},     {"enable", "create|disable"}, {"start", "enable"},          {"frame", "enable"},
                {"late", "enable"}, {"disable", "enable"},        {"destroy", "create|disable"}};
            // Keyed by instance id, so the record outlives the probe and can be checked after
            // shutdown.
            std::string& last = lastEvent[probe.GetInstanceId()];
            EXPECT_TRUE(event == "create" ? last.empty()
                                          : !last.empty() && kMayFollow.at(event).find(last) != last.npos)
                << event << " after " << last;
            if (event != "start" && event != "frame" && event != "late") last = event;
            // A change made here can call this handler again before it returns, so the budget
            // bounds the nesting too. The empty check comes first because anyTransform takes a
            // remainder by the size of the list.
            if (probes.empty() || budget-- <= 0) return;

            const Handle<Transform> other = random() % 3 == 0 ? Handle(probe.GetTransform()) : anyTransform();
            if (!other) return;
            switch (random() % 9) {
                case 0: return DestroyImmediate(other->GetGameObject());
                case 1: return DestroyImmediate(other->GetComponent<Probe>());
                case 2: return Destroy(other->GetGameObject());
                case 3: return other->GetGameObject().SetActive(random() % 3 != 0);
                case 4: return probe.SetEnabled(random() % 3 != 0);
                // The drawn parent may be null, the object itself or one of its descendants.
                case 5: return other->SetParent(anyTransform());
                case 6: return probes.push_back(other->GetGameObject().AddComponent<Probe>());
                default: return probes.push_back(MakeProbe("child", other));
            }
        };
        for (int frame = 0; frame < 300; ++frame) {
            std::erase_if(probes, [](Handle<Probe> probe) { return !probe; });
            budget = 40;
            probes.push_back(MakeProbe("root"));
            RunFrames(1);
            Probe::TakeJournal();
        }
        // Shutdown runs while the handler is still set, so that the last destroy events are
        // recorded. The handler is cleared before the locals it captured by reference go.
        FrameLoop::Shutdown();
        Probe::OnEvent = nullptr;
        for (const auto& [id, last] : lastEvent) EXPECT_EQ(last, "destroy");
        EXPECT_EQ(Object::GetCount(), 0);
    });
}

TEST(GameObject, IsFoundByPathTypeAndMessage) {
    const LogCapture log;
    const Handle<GameObject> top = GameObject::Create("top");
    const Handle<Probe> middle = MakeProbe("middle", top->GetTransform());
    const Handle<Probe> leaf = MakeProbe("leaf", middle->GetTransform());
    // A path may start at any depth, while a leading slash ties it to the root, where middle is
    // not.
    EXPECT_EQ(GameObject::Find("middle/leaf"), Handle(leaf->GetGameObject()));
    EXPECT_FALSE(GameObject::Find("/middle"));
    EXPECT_EQ(leaf->GetGameObject().GetComponent("FerroBehaviour"), leaf);

    // Text for a number, and the unknown message without Receiver::Optional, log one error each,
    // which makes the two; the speed stays at 4.
    leaf->GetGameObject().SendMessage("SetSpeed", 4.0);
    leaf->GetGameObject().SendMessage("SetSpeed", "fast");
    leaf->GetGameObject().SendMessage("Unknown", {}, Receiver::Optional);
    leaf->GetGameObject().SendMessage("Unknown");
    EXPECT_EQ(leaf->speed, 4);
    EXPECT_EQ(log.Errors().size(), 2);

    middle->GetGameObject().SetActive(false);
    EXPECT_FALSE(top->GetComponentInChildren<Probe>());
    EXPECT_EQ(top->GetComponentsInChildren<Probe>(Inactive::Include), std::vector({middle, leaf}));
}

TEST(Scene, KeepsOnlyWhatAskedToSurvive) {
    const Handle<GameObject> kept = GameObject::Create("kept");
    const Handle<GameObject> child = GameObject::Create("child", kept->GetTransform());
    const Handle<GameObject> passing = GameObject::Create("passing");
    kept->KeepAcrossScenes();
    Scene::Replace("next");
    EXPECT_TRUE(kept && child);
    EXPECT_FALSE(passing);
}

TEST(Transform, KeepsTheWorldOrTheLocalPose) {
    const LogCapture log;
    Transform& parent = GameObject::Create()->GetTransform();
    parent.SetLocalPose({10, 0, 0}, FromEuler({0, 90, 0}), Vector3(2));
    Transform& child = GameObject::Create()->GetTransform();
    child.SetLocalPosition({0, 0, 1});

    // Here the local pose stays: 1 forward, doubled by the scale and turned 90 degrees about up,
    // becomes 2 along x, so 10 becomes 12. The later calls keep the world pose and work out the
    // local one.
    child.SetParent(parent, false);
    ExpectNear(child.GetPosition(), {12, 0, 0});
    ExpectNear(child.GetForward(), kRight);
    child.SetParent({});
    ExpectNear(child.GetLocalPosition(), {12, 0, 0});
    ExpectNear(child.GetLocalScale(), Vector3(2));
    child.SetParent(parent);
    ExpectNear(child.GetLocalPosition(), {0, 0, 1});
    ExpectNear(child.GetLocalScale(), Vector3(1));

    child.SetChanged(false);
    // Setting the scale it already has counts as no change; a new one reaches the child's flag.
    parent.SetLocalScale(Vector3(2));
    EXPECT_FALSE(child.HasChanged());
    parent.SetLocalScale(Vector3(3));
    EXPECT_TRUE(child.HasChanged());

    // Parenting under its own child, a position that is no number and destroying a Transform are
    // each refused with an error. The parent stays at 10 with a scale of 3, which puts the child
    // at 13.
    parent.SetParent(child);
    parent.SetLocalPosition({NAN, 0, 0});
    DestroyImmediate(parent);
    EXPECT_EQ(log.Errors().size(), 3);
    ExpectNear(child.GetPosition(), {13, 0, 0});
}

TEST(Transform, EulerAnglesComeBack) {
    // At a pitch of 90, yaw and roll turn about the same axis, so many pairs give that rotation;
    // the one without roll is expected back.
    for (const Vector3& angles :
         {Vector3(10, 20, 30), Vector3(300, 200, 350), Vector3(90, 45, 0), Vector3(0, 180, 0)}) {
        ExpectNear(ToEuler(FromEuler(angles)), angles);
    }
    ExpectNear(FromEuler({90, 0, 0}) * kForward, -kUp);
    ExpectNear(LookRotation({1, 0, 0}) * kRight, -kForward);
}

TEST(Template, RestsWhileItsCopiesLive) {
    Ref<Template> torch = ObjectTree::Load("torch", Json::Parse(R"({
        "position": [1, 2, 3],
        "components": [{"type": "Probe", "speed": 5, "targets": ["flame", ""]}],
        "children": [{"name": "flame", "active": false}]})"));
    RunFrames(1);
    EXPECT_EQ(Probe::TakeJournal(), "");
    EXPECT_FALSE(GameObject::Find("torch"));

    const Handle<Transform> outsider = GameObject::Create()->GetTransform();
    // The copy's references to objects inside the template lead to its own objects, while one to
    // an outside object stays as it is.
    torch->GetRoot().GetComponent<Probe>()->targets.push_back(outsider);
    const Handle<GameObject> copy = torch->Instantiate();
    EXPECT_EQ(Probe::TakeJournal(), "torch(Clone).create torch(Clone).enable");
    Transform& transform = copy->GetTransform();
    ExpectNear(transform.GetPosition(), {1, 2, 3});
    EXPECT_EQ(copy->GetComponent<Probe>()->speed, 5);
    EXPECT_THAT(copy->GetComponent<Probe>()->targets,
                testing::ElementsAre(transform.Find("flame"), Handle(transform), outsider));

    const Handle<GameObject> root = torch->GetRoot();
    // Letting go of the last Ref ends the template's objects only once a frame has run; the copy
    // does not depend on them.
    torch = {};
    EXPECT_TRUE(root);
    RunFrames(1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(copy);
}

TEST(Template, BadDataNamesItsPlace) {
    const int objects = Object::GetCount();
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": [{"type": "Nothing"}]})", "no component type Nothing"},
        {R"({"components": [{"type": "Template"}]})", "Template is no component"},
        {R"({"components": [{"type": "Probe", "sped": 1}]})", "'t': Probe: sped: there is no such field"},
        {R"({"components": [{"type": "Probe", "targets": ["x"]}]})", "targets: there is no object 'x'"},
        {R"({"children": [{"name": "c", "scale": [1]}]})", "'c': scale: expected a list of 3"},
        {R"({"layer": 40})", "no layer 40"},
    };
    for (const auto& [text, message] : cases) {
        const Json data = Json::Parse(text);
        EXPECT_THAT([&] { ObjectTree::Load("t", data); }, testing::ThrowsMessage<DataError>(HasSubstr(message)));
    }
    // Objects built before the error was met are gone after a frame, so a failed load leaves the
    // count unchanged.
    RunFrames(1);
    EXPECT_EQ(Object::GetCount(), objects);
}

TEST(Ref, IsFalseOnceItsAssetIsDestroyed) {
    const int objects = Object::GetCount();
    Ref<Template> held = MakeAsset<Template>("t");
    Destroy(held);
    RunFrames(2);
    EXPECT_FALSE(held);
    EXPECT_THROW(held->GetName(), MissingObject);
    held = {};
    RunFrames(1);
    EXPECT_EQ(Object::GetCount(), objects);
}

}  // namespace
}  // namespace ferro
