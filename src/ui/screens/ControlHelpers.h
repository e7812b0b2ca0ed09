#pragma once

#include <string_view>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Handle.h"

namespace ferro {

class GameObject;
class UIButton;
class UILabel;

/// A base of `Util`: controls by their name, and what the event cameras know. Main thread only.
struct ControlHelpers {
    /// Of the last hit, and of the last event in screen pixels.
    static Vector3 GetLastWorldPosition();
    static Vector2 GetLastTouchPosition();
    static void SetUICameraDebug(bool on);
    static void GetScreenSize(float& width, float& height);

    /// The component on the object that GetChild finds.
    static Handle<UILabel> GetChildUILabel(GameObject* go, std::string_view name);
    static Handle<UIButton> GetChildUIButton(GameObject* go, std::string_view name);
};

}  // namespace ferro
