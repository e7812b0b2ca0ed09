#pragma once

#include "platform/engine/input/Input.h"
#include "platform/engine/render/Screen.h"
#include "support/Frames.h"

// Each of these runs one frame. Points are pixels from the middle of the screen, as in the root's space of a UiScene.
namespace ferro {

inline Vector2 ToScreenPoint(Vector2 point) {
    return point + Vector2(Screen::GetWidth(), Screen::GetHeight()) * 0.5f;
}

inline void SendFinger(TouchPhase phase, Vector2 point, int finger) {
    Input::Inject(FingerEvent{finger, phase, ToScreenPoint(point)});
    RunFrames(1);
}

inline void PressAt(Vector2 point, int finger = 0) {
    SendFinger(TouchPhase::Began, point, finger);
}

inline void DragTo(Vector2 point, int finger = 0) {
    SendFinger(TouchPhase::Moved, point, finger);
}

inline void ReleaseAt(Vector2 point, int finger = 0) {
    SendFinger(TouchPhase::Ended, point, finger);
}

inline void HoverAt(Vector2 point) {
    Input::Inject(MouseMoveEvent{ToScreenPoint(point)});
    RunFrames(1);
}

/// Two frames.
inline void TapAt(Vector2 point) {
    PressAt(point);
    ReleaseAt(point);
}

}  // namespace ferro
