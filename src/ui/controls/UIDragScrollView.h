#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

class UIScrollTarget;
class UIScrollView;

/// Lets a drag on its object scroll the nearest scroll view above it, or without one the nearest recycling list.
class UIDragScrollView final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(UIDragScrollView, FerroBehaviour);

public:
    /// For a view that is not above it. Else the search is made anew at each press.
    Handle<UIScrollView> scrollView;

private:
    void OnDisable() override;

    void OnPress(bool pressed) override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
    void OnScroll(float delta) override;

    Handle<Component> FindTarget() const;

    Handle<Component> mHeld;  ///< What it has pressed and not yet released.
    int mFingers = 0;
    bool mDragging = false;
};

}  // namespace ferro
