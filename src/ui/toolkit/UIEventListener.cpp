/*
 * Forwards the UI events of one object to native delegates and then to script callbacks. Drag
 * steps take another path while two fingers are over the same object: each step stores its
 * finger's position, and the change in distance between the two goes out through OnScroll. Those
 * positions last from step to step, until a release resets them.
 */
#include "ui/toolkit/UIEventListener.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr float kScrollPerPinchUnit = 0.01f;

// True only if the running event belongs to touch 0 or 1, no other touch is down and both are over
// the same object; otherwise the step stays a plain drag.
bool IsPinchStep() {
    const UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    const UICamera::MouseOrTouch* first = UICamera::GetTouch(0);
    const UICamera::MouseOrTouch* second = UICamera::GetTouch(1);
    return first && second && (touch == first || touch == second) && UICamera::GetTouchCount() == 2 &&
           first->current == second->current;
}

// Scales by panel window over screen: with a 1280x720 window on a 1920x1080 screen, (960, 540)
// becomes (640, 360). Without a main root or panel the pixels come back unscaled.
Vector2 ToUIUnits(Vector2 pixels) {
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    const Handle<UIPanel> panel = root ? root->GetComponent<UIPanel>() : Handle<UIPanel>();
    return panel ? pixels * panel->GetWindowSize() / WexoTools::GetScreenSize() : pixels;
}

}  // namespace

FERRO_DESCRIBE(UIEventListener) {}

void UIEventListener::Clear() {
    onClick = onLongPress = onDragStart = onDragEnd = nullptr;
    onPress = onHover = onSelect = nullptr;
    onDrag = nullptr;
    onScroll = nullptr;
    on_click = on_press = on_dragStart = on_drag = on_dragEnd = on_longPress = nullptr;
}

// The callback comes by reference: the delegate may clear it, or destroy the listener, which clears it too.
template <class... Args>
void UIEventListener::Raise(Delegate<Args...> delegate, const LuaFunction& callback, Args... args) {
    // Fetched before the delegate runs, since that may destroy the listener. The delegate itself
    // is a by-value copy, so Clear() cannot destroy it in mid-call.
    const Handle<GameObject> object = GetGameObject();
    if (delegate) delegate(object, args...);
    callback(object, args...);
}

bool UIEventListener::IsColliderEnabled() const {
    const Handle<Collider> collider = GetComponent<Collider>();
    return collider && collider->IsEnabled();
}

void UIEventListener::OnHover(bool isOver) {
    if (IsColliderEnabled()) Raise(onHover, {}, isOver);
}

void UIEventListener::OnPress(bool pressed) {
    if (IsColliderEnabled()) Raise(onPress, on_press, pressed);
    // While more than one touch counts, the pinch goes on. Otherwise its state is reset, so that
    // the next pinch does not scroll by the gap between old and new fingers.
    if (pressed || UICamera::GetTouchCount() > 1) return;
    posArray = {};
    preDis = -1;
}

void UIEventListener::OnClick() {
    if (IsColliderEnabled()) Raise(onClick, on_click);
}

void UIEventListener::OnLongPress() {
    if (!IsColliderEnabled()) return;
    Raise(onLongPress, {});
    on_longPress();
}

void UIEventListener::OnDragStart() {
    Raise(onDragStart, on_dragStart);
}

void UIEventListener::OnDrag(Vector2 delta) {
    IsPinchStep() ? Pinch(UICamera::currentTouch->id) : Raise(onDrag, on_drag, delta);
}

void UIEventListener::OnDragEnd() {
    Raise(onDragEnd, on_dragEnd);
}

void UIEventListener::OnScroll(float delta) {
    if (IsColliderEnabled()) Raise(onScroll, {}, delta);
}

void UIEventListener::OnSelect(bool selected) {
    if (IsColliderEnabled()) Raise(onSelect, {}, selected);
}

void UIEventListener::Pinch(int finger) {
    posArray.at(finger) = ToUIUnits(UICamera::lastEventPosition);
    // A zero position means that this finger has not moved yet, so there is no distance to
    // measure.
    if (posArray[0] == Vector2() || posArray[1] == Vector2()) return;
    const float distance = glm::distance(posArray[0], posArray[1]);
    // The first distance only sets preDis, which is -1 until then. Spreading from 200 to 250 units
    // scrolls by 50 * 0.01 = 0.5, as much as five wheel notches.
    if (preDis > 0) OnScroll((distance - preDis) * kScrollPerPinchUnit);
    preDis = distance;
}

}  // namespace ferro
