/*
 * Keeps the input state of the current frame and feeds it from a queue. Inject only appends;
 * BeginFrame first ages the old state and then applies queued events in order until one answers
 * that it must wait. That event and those behind it stay for a later frame, which is how a quick
 * press and release become visible one after the other. The getters read the result, which stays
 * the same between two calls of BeginFrame. The left mouse button also goes through the finger
 * events, so the mouse appears among the touches.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <limits>
#include <vector>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/SoftKeyboard.h"

namespace ferro {
namespace {

constexpr int kMouseButtonCount = 3;
// Stands for the mouse among the finger numbers, so a real finger must not have this value.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();

/// Keys or buttons. A value outside the enumeration is never down.
template <class Id, size_t Count>
class Switches {
public:
    bool IsHeld(Id id) const { return Index(id) < Count && mHeld[Index(id)]; }
    bool HasChanged(Id id) const { return Index(id) < Count && mHeld[Index(id)] != mBefore[Index(id)]; }
    bool WasPressed(Id id) const { return HasChanged(id) && IsHeld(id); }
    bool WasReleased(Id id) const { return HasChanged(id) && !IsHeld(id); }
    bool WasAnyPressed() const { return (mHeld & ~mBefore).any(); }

    /// False when that would undo a change which no frame has seen yet.
    bool Set(Id id, bool down) {
        // An unknown key or a repeated press counts as done, since answering false would hold up
        // the queue.
        if (Index(id) >= Count || IsHeld(id) == down) return true;
        // With down and up in one frame, the up is refused here. The next BeginFrame copies mHeld
        // to mBefore, after which the up is accepted and WasReleased turns true.
        if (HasChanged(id)) return false;
        mHeld[Index(id)] = down;
        return true;
    }

    void ReleaseAll() { mHeld.reset(); }
    void BeginFrame() { mBefore = mHeld; }

private:
    static size_t Index(Id id) { return static_cast<size_t>(id); }

    std::bitset<Count> mHeld, mBefore;
};

/// Each Apply answers false for an event that has to wait for the next frame.
struct InputState {
    std::deque<InputEvent> queue;
    std::vector<Touch> touches;
    std::vector<int64_t> fingers;  ///< Which finger makes each of the touches.
    Switches<KeyCode, kKeyCodeCount> keys;
    Switches<MouseButton, kMouseButtonCount> buttons;
    Vector2 pointer, scroll;
    std::string typed;

    void BeginFrame() {
        // Runs backwards so that erasing does not shift the touches still to be checked. Both
        // lists lose the same index, as they must stay in step.
        for (size_t i = touches.size(); i-- > 0;) {
            if (!touches[i].IsOver()) continue;
            touches.erase(touches.begin() + i);
            fingers.erase(fingers.begin() + i);
        }
        // The survivors start the frame at rest; the events applied below set their movement
        // again.
        for (Touch& touch : touches) touch = {touch.fingerId, touch.position, {}, TouchPhase::Stationary};
        keys.BeginFrame();
        buttons.BeginFrame();
        scroll = {};
        typed.clear();
        // The loop stops at the first event that has to wait instead of passing over it, so events
        // never overtake each other.
        const auto apply = [this](const auto& event) { return Apply(event); };
        while (!queue.empty() && std::visit(apply, queue.front())) queue.pop_front();
    }

    // Takes the lowest free id: with 0 and 2 in use the new touch gets 1. A touch that is over
    // keeps its id while it is still listed.
    void BeginTouch(const FingerEvent& event) {
        int id = 0;
        while (std::ranges::find(touches, id, &Touch::fingerId) != touches.end()) ++id;
        if (touches.empty()) pointer = event.position;
        touches.push_back({id, event.position, {}, TouchPhase::Began});
        fingers.push_back(event.finger);
    }

    bool Apply(const FingerEvent& event) {
        const size_t index = std::ranges::find(fingers, event.finger) - fingers.begin();
        if (index == fingers.size()) {
            // Moves and ends of an unknown finger are dropped, such as the lifting of one whose
            // touch was cancelled and has since been removed.
            if (event.phase == TouchPhase::Began) BeginTouch(event);
            return true;
        }
        Touch& touch = touches[index];
        // A touch is first seen at the place where it began, so even a move waits.
        if (touch.phase == TouchPhase::Began || touch.IsOver()) return false;
        // An end overrides Moved, so a touch that moves and lifts in one frame reports Ended, with
        // the movement in its delta.
        if (event.position != touch.position) touch.phase = TouchPhase::Moved;
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) touch.phase = event.phase;
        // Several moves in one frame add up: from x 10 to 14 and then to 15 gives a delta of 5.
        touch.deltaPosition += event.position - touch.position;
        touch.position = event.position;
        if (index == 0) pointer = event.position;
        return true;
    }

    bool Apply(const MouseMoveEvent& event) {
        // While the left button is up there is no such finger, so this does nothing and only the
        // pointer moves.
        if (!Apply(FingerEvent{kMouseFinger, TouchPhase::Moved, event.position})) return false;
        pointer = event.position;
        return true;
    }

    bool Apply(const MouseButtonEvent& event) {
        // Once the button is set, applying the same event again passes here, so it may still wait
        // for its touch below.
        if (!buttons.Set(event.button, event.down)) return false;
        pointer = event.position;
        if (event.button != MouseButton::Left) return true;
        return Apply(FingerEvent{kMouseFinger, event.down ? TouchPhase::Began : TouchPhase::Ended, event.position});
    }

    bool Apply(const WheelEvent& event) {
        scroll += event.notches;
        return true;
    }

    bool Apply(const KeyEvent& event) {
        // Only presses are offered. A release always reaches the switches, so a key held since
        // before the entry opened does not stick; for a press that the entry took, it changes
        // nothing.
        if (event.down && SoftKeyboard::OfferKey(event.key, keys.IsHeld(KeyCode::Control))) return true;
        return keys.Set(event.key, event.down);
    }

    bool Apply(const TextEvent& event) {
        if (!SoftKeyboard::OfferText(event.text)) typed += event.text;
        return true;
    }

    bool Apply(const InputLostEvent&) {
        // Anything that began in this frame must be seen first, so the loss waits. After that the
        // touches stay listed as Canceled for one frame, and held keys and buttons report a
        // release.
        const bool began = std::ranges::find(touches, TouchPhase::Began, &Touch::phase) != touches.end();
        if (began || keys.WasAnyPressed() || buttons.WasAnyPressed()) return false;
        for (Touch& touch : touches) {
            if (!touch.IsOver()) touch.phase = TouchPhase::Canceled;
        }
        keys.ReleaseAll();
        buttons.ReleaseAll();
        return true;
    }
};

}  // namespace

// Gives the state a name that the header can declare, while its type stays in this file.
struct Input::Kept : InputState {};

namespace {

InputState& State() {
    return Renewed<Input::Kept>();
}

}  // namespace

// The span points into the live list, so it must not be kept beyond the next BeginFrame.
std::span<const Touch> Input::GetTouches() {
    return State().touches;
}

Vector3 Input::GetMousePosition() {
    return {State().pointer, 0};
}

bool Input::IsButtonHeld(MouseButton button) {
    return State().buttons.IsHeld(button);
}

bool Input::WasButtonPressed(MouseButton button) {
    return State().buttons.WasPressed(button);
}

bool Input::WasButtonReleased(MouseButton button) {
    return State().buttons.WasReleased(button);
}

Vector2 Input::GetScrollDelta() {
    return State().scroll;
}

bool Input::IsKeyHeld(KeyCode key) {
    return State().keys.IsHeld(key);
}

bool Input::WasKeyPressed(KeyCode key) {
    return State().keys.WasPressed(key);
}

bool Input::WasKeyReleased(KeyCode key) {
    return State().keys.WasReleased(key);
}

// The next BeginFrame clears this string in place, so copy it to keep it.
const std::string& Input::GetTypedText() {
    return State().typed;
}

void Input::Inject(InputEvent event) {
    State().queue.push_back(std::move(event));
}

void Input::BeginFrame() {
    State().BeginFrame();
}

}  // namespace ferro
