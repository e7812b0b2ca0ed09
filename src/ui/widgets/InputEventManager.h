#pragma once

#include <map>

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/scene/Handle.h"

namespace ferro {

class UIWidget;

/// Hands the touches that no window takes to the scripts, as input for the game world. An invisible widget behind all
/// others, "SceneEventDispatcher", catches them.
class InputEventManager {
public:
    /// Also makes the widget, whenever there is a UI root without it.
    static InputEventManager& GetInstance();

    /// They get the touch's place on the screen; `onDrag` also its step.
    LuaFunction onClick, onPress, onRelease, onDrag, onDragStart, onDragEnd;
    /// Gets the step of the wheel or of a pinch.
    LuaFunction onScroll;
    /// Only stored.
    LuaFunction onSlide;

    /// Lets the back key open the host's exit dialog.
    void OnUpdate(float deltaTime);

    /// Outside an event, that of the last one.
    Vector3 getTouchPos() const;
    /// Only stored.
    void RegisterKeyDownBind(KeyCode key, LuaFunction callback) { keyBindDown[key] = std::move(callback); }

    /// The terrain's point that the main camera shows at a screen position; zero where there is none.
    Vector3 GetHitTerrianPos(Vector3 pos);
    /// Whether the last such query hit.
    bool IsCanReach() const { return m_isCanReach; }

private:
    void KeepDispatcher();
    void Init();

    Handle<UIWidget> SceneEventDispatcher;
    Vector2 mCoveredScreen;
    std::map<KeyCode, LuaFunction> keyBindDown;
    bool m_isCanReach = false;
};

}  // namespace ferro
