#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

/// Scales an object while the mouse is over it and while it is pressed.
class UIButtonScale final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(UIButtonScale, FerroBehaviour);

public:
    /// Without one, its own object.
    Handle<Transform> tweenTarget;
    /// Both multiply the scale that the target has at the first event.
    Vector3 hover{1.1f};
    Vector3 pressed{1.05f};
    float duration = 0.2f;

private:
    void OnDisable() override;
    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;

    void Show(float seconds);

    std::optional<Vector3> mRestScale;
    bool mHovered = false;
    bool mPressed = false;
};

}  // namespace ferro
