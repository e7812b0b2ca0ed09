/*
 * Drives UICamera with injected touches, mouse events and time, and checks which objects hear of
 * them and in what order. AddTarget makes a square whose listeners append to one shared string,
 * such as a.press a.select; a test plays a gesture and compares what Take hands back and empties.
 * Tests of which object is hit ask NameAt for the one under a point instead.
 */
#include <gmock/gmock.h>

#include "platform/engine/physics/Collider.h"
#include "support/LogCapture.h"
#include "support/ProcessState.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

class UICameraTest : public testing::Test, public UiScene {
protected:
    UICameraTest() : UiScene(400, 400) {}

    /// A square that writes its events into `events`.
    Handle<Swatch> AddTarget(std::string name, Vector2 centre, int side, Handle<GameObject> parent = {}) {
        const auto swatch = AddSwatch(Color::White(), centre, side, parent);
        swatch->SetName(name);
        WexoTools::AddWidgetCollider(swatch->GetGameObject());
        // Holds name by value, since the listeners run long after AddTarget has returned, and
        // reaches events through the fixture.
        const auto note = [this, name](std::string event) {
            events += (events.empty() ? "" : " ") + name + "." + event;
        };
        UIEventListener& listener = *UIEventListener::Get(swatch->GetGameObject());
        listener.onPress = [=](auto, bool pressed) { note(pressed ? "press" : "release"); };
        listener.onHover = [=](auto, bool isOver) { note(isOver ? "enter" : "leave"); };
        listener.onSelect = [=](auto, bool selected) { note(selected ? "select" : "deselect"); };
        listener.onClick = [=](auto) { note("click"); };
        listener.onLongPress = [=](auto) { note("long"); };
        listener.onDragStart = [=](auto) { note("start"); };
        listener.onDragEnd = [=](auto) { note("end"); };
        listener.onDrag = [=](auto, Vector2 delta) { note(fmt::format("drag{:.0f}", delta.x)); };
        listener.onScroll = [=](auto, float delta) { note(fmt::format("scroll{:.2f}", delta)); };
        return swatch;
    }

    std::string Take() { return std::exchange(events, {}); }

    static std::string NameAt(Vector2 point) {
        const auto hit = UICamera::Raycast(ToScreenPoint(point));
        return hit ? hit->object->GetName() : "";
    }

    std::string events;
    LogCapture log;
};

TEST_F(UICameraTest, TapsDragsAndLongPresses) {
    AddTarget("a", {-100, 0}, 100);
    AddTarget("b", {100, 0}, 100);
    TapAt({-100, 0});
    EXPECT_EQ(Take(), "a.press a.select a.release a.click");

    PressAt({100, 0});
    // From 100 to 103 is too little for a drag; at 106 it starts and reports the whole 6 since the
    // press. The release at 100 first drags back by 200 from -100, and a press that became a drag
    // gives neither a click nor a long press.
    for (const float x : {103, 106, -100}) DragTo({x, 0});
    RunFrameOf(2);
    ReleaseAt({100, 0});
    EXPECT_EQ(Take(), "b.press a.deselect b.select b.start b.drag6 b.drag-206 b.drag200 b.end b.release");

    PressAt({100, 0});
    RunFrameOf(1.1);
    // Held for 2.2 seconds by now, the object must not get a second long press. The lost input
    // then releases it without a click.
    RunFrameOf(1.1);
    Input::Inject(InputLostEvent{});
    RunFrames(2);
    EXPECT_EQ(Take(), "b.press b.long b.release");
    EXPECT_EQ(UICamera::GetTouchCount(), 0);
}

TEST_F(UICameraTest, ForgottenPointersHoldNothingAndTellNoOne) {
    AddTarget("a", {}, 100);
    HoverAt({});
    PressAt({});
    EXPECT_EQ(Take(), "a.enter a.press a.select");
    // The pointers are forgotten while a is hovered, pressed and selected, and a must hear no
    // leave, release or deselect.
    test::ProcessState::Renew<std::shared_ptr<UICamera::Kept>>();
    UICamera::currentTouch = nullptr;
    EXPECT_EQ(UICamera::GetTouchCount(), 0);
    EXPECT_FALSE(UICamera::GetSelectedObject());
    test::ProcessState::Renew<std::shared_ptr<Input::Kept>>();
    RunFrames(2);
    EXPECT_EQ(Take(), "");
}

TEST_F(UICameraTest, TheMouseHoversScrollsAndClicksOnce) {
    AddTarget("a", {}, 100);
    HoverAt({});
    Input::Inject(WheelEvent{{0, -2}});
    RunFrames(1);
    // Press and release arrive before the same frame and must still give exactly one click.
    for (const bool down : {true, false}) Input::Inject(MouseButtonEvent{MouseButton::Left, down, ToScreenPoint({})});
    RunFrames(3);
    HoverAt({150, 0});
    EXPECT_EQ(Take(), "a.enter a.scroll-0.20 a.press a.select a.release a.click a.leave");

    EXPECT_EQ(&UICamera::GetMouse(3), &UICamera::GetMouse(0));
    EXPECT_TRUE(log.Has("GetMouse error , button = 3"));
}

TEST_F(UICameraTest, TheTopHitGoesByPanelThenWidgetAndMustBeVisible) {
    AddTarget("low", {}, 300);
    const auto high = AddTarget("high", {}, 200);
    const auto panel = AddPanel(50);
    panel->SetDepth(1);
    AddTarget("clipped", {}, 100, panel->GetGameObject())->SetDepth(-5);
    RunFrames(1);
    // The panel's depth of 1 decides before the widget's -5. The panel is 50 wide, so at 40 it
    // clips the square, though that reaches to 50, and high is hit.
    EXPECT_EQ(NameAt({}), "clipped");
    EXPECT_EQ(NameAt({40, 0}), "high");
    EXPECT_EQ(NameAt({190, 0}), "");

    panel->SetAlpha(0);
    EXPECT_EQ(NameAt({}), "high");
    high->hitCheck = [](Vector3) { return false; };
    EXPECT_EQ(NameAt({}), "low");
}

TEST_F(UICameraTest, ASecondCameraMapsItsRectangleToContentElsewhere) {
    AddTarget("backdrop", {}, 400);
    AddTarget("cell", {0, 2000}, 400);
    const Handle<GameObject> far = WexoTools::AddChild(rootObject);
    const auto lens = far->AddComponent<Camera>(), touchLens = WexoTools::AddChildComp<Camera>(far);
    touchLens->CopyFrom(*camera);
    touchLens->GetTransform().SetLocalPosition({0, 2000, 0});
    touchLens->cullingMask = 0;
    lens->depth = -10;
    for (const auto& unused : {lens, touchLens}) unused->SetEnabled(false);
    const auto second = far->AddComponent<UICamera>();
    second->inputCamera = touchLens;
    // In pixels of the 400 wide screen: 150 to 250 is 50 to either side of the centre, so 0 lies
    // inside and 60 outside.
    second->raycastRect = Vector4(150, 150, 250, 250);

    EXPECT_EQ(NameAt({}), "cell");
    EXPECT_EQ(NameAt({60, 0}), "backdrop");
    EXPECT_EQ(UICamera::GetFirst()->GetCamera(), camera);
}

TEST_F(UICameraTest, TwoFingersOnOneObjectPinch) {
    AddTarget("a", {}, 400);
    PressAt({-100, 0}, 0);
    PressAt({100, 0}, 1);
    DragTo({-150, 0}, 0);
    DragTo({150, 0}, 1);
    // Drops the events of the start, so that the pinch is measured from 300 apart: 320 gives 0.20,
    // then 310 gives -0.10, a hundredth of the change.
    Take();
    DragTo({170, 0}, 1);
    DragTo({-140, 0}, 0);
    EXPECT_EQ(Take(), "a.scroll0.20 a.scroll-0.10");

    ReleaseAt({170, 0}, 1);
    // With one finger left the pinch is an ordinary drag again, from -140 to -130.
    DragTo({-130, 0}, 0);
    PressAt({}, 1);
    DragTo({20, 0}, 1);
    DragTo({-120, 0}, 0);
    EXPECT_EQ(Take(), "a.end a.release a.drag10 a.press a.start");
}

TEST_F(UICameraTest, EachFingerKeepsItsOwnObject) {
    AddTarget("a", {-100, 0}, 100);
    AddTarget("b", {100, 0}, 100);
    PressAt({-100, 0}, 0);
    DragTo({-90, 0}, 0);
    // Selecting b takes the selection from a but not its drag: a moves on by 10 and ends with its
    // own release.
    PressAt({100, 0}, 1);
    DragTo({110, 0}, 1);
    DragTo({-80, 0}, 0);
    DragTo({130, 0}, 1);
    ReleaseAt({-80, 0}, 0);
    ReleaseAt({130, 0}, 1);
    EXPECT_EQ(Take(),
              "a.press a.select a.start a.drag10 b.press a.deselect b.select b.start b.drag10 a.drag10 b.drag20 "
              "a.end a.release b.end b.release");

    // A tap of a second finger clicks while the first one is held.
    PressAt({-100, 0}, 0);
    PressAt({100, 0}, 1);
    ReleaseAt({100, 0}, 1);
    ReleaseAt({-100, 0}, 0);
    EXPECT_EQ(Take(), "a.press b.deselect a.select b.press a.deselect b.select b.release b.click a.release a.click");
}

TEST_F(UICameraTest, AnObjectMayGoInTheMiddleOfAGesture) {
    const auto target = AddTarget("a", {}, 100);
    // Replaces the recording handler, so no start is written. The release and the tap after it
    // find the object gone and must add nothing.
    UIEventListener::Get(target->GetGameObject())->onDragStart = [](Handle<GameObject> object) {
        DestroyImmediate(object);
    };
    PressAt({});
    DragTo({20, 0});
    ReleaseAt({});
    TapAt({});
    EXPECT_EQ(Take(), "a.press a.select");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
