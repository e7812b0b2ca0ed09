/*
 * Turns each frame's touches, mouse buttons, mouse movement and wheel into calls on UIEventHandler
 * components. OnFrame runs the Process functions, which take a pointer through Press, Move and
 * Release, and those reach the handlers by way of Notify. The pointer records, the selection and
 * the last mouse position sit together in what State returns. While handlers run, a PointerScope
 * publishes the pointer as UICamera::currentTouch, so these steps follow one another and must not
 * nest.
 */
#include <map>

#include "core/BLog.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/input/Input.h"
#include "ui/toolkit/UICamera.h"

namespace ferro {
namespace {

using Pointer = UICamera::MouseOrTouch;

constexpr float kScrollPerNotch = 0.1f;

// A lifted finger leaves its record in the map with isDown false. Handlers run while a reference
// to a record is held, and std::map keeps that valid when another finger is added.
struct Pointers {
    Pointers() {
        for (int button = 0; button < std::ssize(mouse); ++button) mouse[button].id = -1 - button;
    }

    std::map<int, Pointer> touches;
    std::array<Pointer, 3> mouse;
    Handle<GameObject> selected;
    Vector2 lastMousePosition;
    /// The position has changed without a touch. Fingers alone never hover.
    bool hasMouse = false;
    int frame = -1;
};

}  // namespace

struct UICamera::Kept : Pointers {};

namespace {

Pointers& State() {
    return Renewed<UICamera::Kept>();
}

// Walks a copy, so the loop does not depend on a list that handlers may change. A component is
// asked whether it is enabled just before its turn, so one that an earlier handler disabled is
// passed over.
template <class... Args>
void Notify(Handle<GameObject> object, void (UIEventHandler::*event)(Args...), Args... args) {
    if (!object) return;
    for (Component* component : std::vector(object->GetAllComponents())) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<UIEventHandler*>(component))
            Guarded("UI event", [&] { (handler->*event)(args...); });
    }
}

void Trace(std::string_view event, Handle<GameObject> object) {
    const Handle<UICamera> first = UICamera::GetFirst();
    if (first && first->debug) BLog::Log("UICamera: {0} on {1}", event, object ? object->GetName() : "nothing");
}

/// Makes a pointer the current one for as long as it lives.
class PointerScope {
public:
    // The old position is overwritten here, so Move has to work out its step first. The destructor
    // sets null and not the former pointer, which is why scopes must not nest.
    PointerScope(Pointer& pointer, Vector2 position) {
        pointer.pos = UICamera::lastEventPosition = position;
        UICamera::currentTouch = &pointer;
    }
    PointerScope(const PointerScope&) = delete;
    ~PointerScope() { UICamera::currentTouch = nullptr; }
};

/// Finds what lies under the pointer, and answers the event camera that found it.
Handle<UICamera> Resolve(Pointer& pointer) {
    UICamera::TouchCallback(pointer.pos);
    const std::optional<UICamera::Hit> hit = UICamera::Raycast(pointer.pos);
    pointer.current = hit ? hit->object : Handle<GameObject>();
    if (!hit) return {};
    UICamera::lastWorldPosition = hit->point;
    return hit->camera;
}

void Press(Pointer& pointer, Vector2 position) {
    const PointerScope scope(pointer, position);
    pointer.pressedCam = Resolve(pointer);
    pointer.pressed = pointer.current;
    pointer.pressTime = Time::GetUnscaledTime();
    pointer.totalDelta = {};
    pointer.isDown = pointer.mayClick = pointer.mayLongPress = true;
    pointer.dragStarted = false;

    Trace("press", pointer.pressed);
    const Handle<GameObject> selected = State().selected;
    Notify(pointer.pressed, &UIEventHandler::OnPress, true);
    // A handler that has chosen for itself knows better.
    if (State().selected == selected) UICamera::SetSelectedObject(pointer.pressed);
}

void Move(Pointer& pointer, Vector2 position) {
    Vector2 step = position - pointer.pos;
    const PointerScope scope(pointer, position);
    Resolve(pointer);
    // The sum is the offset from the press, not the length of the path: 12 pixels right and then
    // 12 back give 0. The click stays lost even so.
    pointer.totalDelta += step;
    const float distance = glm::length(pointer.totalDelta);
    if (distance > UICamera::kClickThreshold) pointer.mayClick = false;

    if (!pointer.dragStarted && distance > UICamera::kDragThreshold) {
        pointer.dragStarted = true;
        pointer.mayLongPress = false;
        // The first OnDrag covers the whole way since the press. After steps of 3 and 2 pixels in
        // one direction the distance is 5, above the threshold of 4, and OnDrag gets 5, not 2.
        step = pointer.totalDelta;
        Notify(pointer.pressed, &UIEventHandler::OnDragStart);
    }
    if (pointer.dragStarted && step != Vector2()) Notify(pointer.pressed, &UIEventHandler::OnDrag, step);

    // Move also runs while the pointer is held still, which is how the time gets noticed. A long
    // press leaves mayClick alone, so a click can follow it.
    if (pointer.mayLongPress && Time::GetUnscaledTime() - pointer.pressTime >= UICamera::kLongPressSeconds) {
        pointer.mayLongPress = false;
        Notify(pointer.pressed, &UIEventHandler::OnLongPress);
    }
}

// isDown falls first, so GetTouchCount no longer counts this finger when handlers ask, while
// `pressed` stays until the last of them has run. A cancelled release skips only the click.
void Release(Pointer& pointer, bool cancelled) {
    const PointerScope scope(pointer, pointer.pos);
    pointer.isDown = false;
    pointer.mayClick = pointer.mayClick && !cancelled && pointer.current == pointer.pressed;
    if (pointer.dragStarted) Notify(pointer.pressed, &UIEventHandler::OnDragEnd);
    Notify(pointer.pressed, &UIEventHandler::OnPress, false);
    if (pointer.mayClick) {
        Trace("click", pointer.pressed);
        Notify(pointer.pressed, &UIEventHandler::OnClick);
    }
    pointer.pressed = {};
    pointer.pressedCam = {};
}

void ProcessTouches() {
    auto& touches = State().touches;
    // A finger may have been lifted while no event camera was enabled.
    for (auto& [id, pointer] : touches) {
        // A finger that is missing, or whose id begins a new touch, has ended its old press
        // unseen. It is released as cancelled, so that the handlers still get their OnPress with
        // false.
        const bool goesOn = std::ranges::any_of(Input::GetTouches(), [id = id](const Touch& touch) {
            return touch.fingerId == id && touch.phase != TouchPhase::Began;
        });
        if (pointer.isDown && !goesOn) Release(pointer, true);
    }
    for (const Touch& touch : Input::GetTouches()) {
        Pointer& pointer = touches[touch.fingerId];
        pointer.id = touch.fingerId;
        if (touch.phase == TouchPhase::Began) {
            Press(pointer, touch.position);
        } else if (pointer.isDown) {
            // Moving first brings `current` up to date, so the release compares what lies under
            // the final position with the pressed object.
            Move(pointer, touch.position);
            if (touch.IsOver()) Release(pointer, touch.phase == TouchPhase::Canceled);
        }
    }
}

void ProcessButton(MouseButton button, Vector2 position) {
    Pointer& pointer = State().mouse[static_cast<int>(button)];
    if (pointer.isDown) {
        Move(pointer, position);
        // Neither held nor released in this frame means that the button came up unseen, which
        // counts as cancelled.
        if (!Input::IsButtonHeld(button)) Release(pointer, !Input::WasButtonReleased(button));
    } else if (Input::WasButtonPressed(button)) {
        Press(pointer, position);
    }
}

void ProcessHoverAndWheel(Vector2 position) {
    Pointers& state = State();
    // Stored even while fingers are down, so that movement during a touch does not pass for mouse
    // movement afterwards.
    const bool moved = std::exchange(state.lastMousePosition, position) != position;
    if (Input::GetTouchCount() > 0) return;
    state.hasMouse = state.hasMouse || moved;

    Pointer& mouse = state.mouse[0];
    const float scroll = Input::GetScrollDelta().y * kScrollPerNotch;
    if (scroll == 0 && (!state.hasMouse || mouse.pos == position)) return;
    const PointerScope scope(mouse, position);
    const Handle<GameObject> before = mouse.current;
    Resolve(mouse);
    if (mouse.current != before) {
        Notify(before, &UIEventHandler::OnHover, false);
        Notify(mouse.current, &UIEventHandler::OnHover, true);
    }
    if (scroll != 0) Notify(mouse.current, &UIEventHandler::OnScroll, scroll);
}

}  // namespace

void UICamera::OnFrame() {
    // One of the event cameras works for all.
    if (std::exchange(State().frame, Time::GetFrameCount()) == Time::GetFrameCount()) return;
    const Vector2 mouse(Input::GetMousePosition());
    ProcessTouches();
    ProcessButton(MouseButton::Right, mouse);
    ProcessButton(MouseButton::Middle, mouse);
    ProcessHoverAndWheel(mouse);
}

int UICamera::GetTouchCount() {
    return static_cast<int>(
        std::ranges::count_if(State().touches, [](const auto& entry) { return entry.second.isDown; }));
}

const UICamera::MouseOrTouch* UICamera::GetTouch(int id) {
    const auto found = State().touches.find(id);
    return found != State().touches.end() && found->second.isDown ? &found->second : nullptr;
}

const UICamera::MouseOrTouch& UICamera::GetMouse(int button) {
    const auto& mouse = State().mouse;
    if (button >= 0 && button < std::ssize(mouse)) return mouse[button];
    BLog::LogError("GetMouse error , button = {0}", button);
    return mouse[0];
}

Handle<GameObject> UICamera::GetSelectedObject() {
    return State().selected;
}

void UICamera::SetSelectedObject(Handle<GameObject> object) {
    const Handle<GameObject> before = std::exchange(State().selected, object);
    if (before == object) return;
    Trace("select", object);
    Notify(before, &UIEventHandler::OnSelect, false);
    // A handler may select again. Say A gives way to B, and A's handler picks C: the inner call
    // tells B false and C true, and back here B is no longer selected and is not told true.
    if (State().selected == object) Notify(object, &UIEventHandler::OnSelect, true);
}

}  // namespace ferro
