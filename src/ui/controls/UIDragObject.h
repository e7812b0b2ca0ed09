#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/controls/Momentum.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

class UIPanel;

/// Lets a drag on its object move a target, such as the window whose title bar it is.
class UIDragObject final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(UIDragObject, FerroBehaviour);

public:
    /// Nothing moves without one.
    Handle<Transform> target;
    /// Keeps the target's widgets inside the panel's clip region, or inside the screen if that does not clip.
    bool restrictWithinPanel = false;
    /// Without one, the nearest panel above the target.
    Handle<UIPanel> panelRegion;
    /// Multiplies the way along each axis; 0 locks an axis.
    Vector3 dragMovement{1, 1, 0};
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    /// The rate at which a glide slows down, for each second.
    float friction = 9;

private:
    void OnLateFrame() override;
    void OnDisable() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

    // In the space of the target's parent.
    std::optional<Vector2> GetPointer() const;
    Vector2 GetExcess() const;
    void Move(Vector2 offset);

    Momentum mMomentum;
    Vector2 mGrabPoint;
    std::optional<int> mPointerId;  ///< While it is held.
    bool mCoasting = false;
};

}  // namespace ferro
