#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/engine/base/Math.h"
#include "platform/engine/input/KeyCode.h"

// Positions are screen pixels, counted from the bottom left corner.
namespace ferro {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  ///< The lowest number that was free when the touch began.
    Vector2 position;
    Vector2 deltaPosition;  ///< Since the last frame.
    TouchPhase phase = TouchPhase::Began;

    bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

enum class MouseButton { Left, Right, Middle };

struct FingerEvent {
    int64_t finger = 0;  ///< Any number that tells the fingers on the screen apart.
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

struct MouseMoveEvent {
    Vector2 position;
};

struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
    Vector2 position;
};

struct WheelEvent {
    Vector2 notches;
};

/// A key that goes down while it is down is repeating.
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};

struct TextEvent {
    std::string text;
};

/// Input goes elsewhere from now on: touches are cancelled, keys and buttons let go.
struct InputLostEvent {};

using InputEvent =
    std::variant<FingerEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, KeyEvent, TextEvent, InputLostEvent>;

/// What the user does, as it stood at the start of this frame. Main thread only.
/// A press and its release never fall into one frame, however quick they were.
class Input {
public:
    /// In the order in which they began; one that is over is listed for one frame.
    /// The mouse is a touch too while its left button is down, so handle the touches or that button, not both.
    static std::span<const Touch> GetTouches();
    static int GetTouchCount() { return static_cast<int>(GetTouches().size()); }

    /// Where the mouse or the oldest touch was last seen; z is 0.
    static Vector3 GetMousePosition();
    static bool IsButtonHeld(MouseButton button);
    static bool WasButtonPressed(MouseButton button);
    static bool WasButtonReleased(MouseButton button);
    /// Notches of the wheel in this frame; y is positive away from the user.
    static Vector2 GetScrollDelta();

    /// An open SoftKeyboard takes the text, and the keys that it acts on, for itself.
    static bool IsKeyHeld(KeyCode key);
    static bool WasKeyPressed(KeyCode key);
    static bool WasKeyReleased(KeyCode key);
    static const std::string& GetTypedText();

    /// Queues an event for the next frame. The window's events and those of a test both come in here.
    static void Inject(InputEvent event);
    /// Makes the queued events the state of a new frame. The event pump calls this.
    static void BeginFrame();
    /// What it keeps for the process, in `Immortal<std::shared_ptr<Input::Kept>>()`. Where that is emptied, the next
    /// use starts with no queue and nothing held, touched or typed, as the program does.
    struct Kept;
};

}  // namespace ferro
