#pragma once

#include "platform/engine/base/Signal.h"
#include "ui/controls/Momentum.h"
#include "ui/controls/UIScrollTarget.h"
#include "ui/toolkit/UIPanel.h"

namespace ferro {

class UIProgressBar;

/// Scrolls the widgets of the panel beside it through that panel's clip region, which stays where it is. The user moves
/// it through a UIDragScrollView or a scroll bar. Offsets are in the panel's own units.
class UIScrollView final : public FerroBehaviour, public UIScrollTarget {
    FERRO_OBJECT(UIScrollView, FerroBehaviour);

public:
    enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
    using DragEffect = ferro::DragEffect;
    enum class ShowCondition { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    /// Content that is larger than the region keeps covering it; smaller content stays where ResetPosition puts it.
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    /// The rate at which a glide slows down, for each second.
    float friction = 4;
    /// How far a scroll event of 1 moves it.
    float scrollWheelDistance = 600;
    Handle<UIProgressBar> horizontalScrollBar;
    Handle<UIProgressBar> verticalScrollBar;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;

    /// A panel is added, with soft clipping, if the object has none.
    Handle<UIPanel> GetPanel() const { return GetComponent<UIPanel>(); }

    /// Stops it and shows the content's top left corner, as far as its movement allows.
    void ResetPosition() { SetDragAmount({0, 0}); }
    /// From (0, 0) at the top left to (1, 1) at the bottom right.
    void SetDragAmount(Vector2 amount);
    /// Moves the content.
    void MoveRelative(Vector2 offset);

    void Press(bool pressed) override;
    void Drag(Vector2 delta) override;
    void Scroll(float delta) override;

private:
    /// The offsets by which the content may move from where it is.
    struct Range {
        Vector2 toStart;
        Vector2 toEnd;  ///< The same as toStart along an axis where the content fits.
        Vector2 shownShare;
    };

    void OnCreate() override;
    void OnEnable() override { mSettled = false; }
    void OnLateFrame() override;
    void OnDisable() override;

    Vector2 GetAxes() const { return {movement != Movement::Vertical, movement != Movement::Horizontal}; }
    Range GetRange() const;
    /// What would bring the content back within its bounds.
    Vector2 GetExcess() const;
    std::optional<Vector2> GetPointer() const;
    void Coast(float seconds);
    void FollowScrollBars();
    void UpdateScrollBars(float seconds);

    Momentum mMomentum;
    Vector2 mWheelRest;          ///< Still to go.
    Vector2 mGrabPoint;          ///< In the panel's space, where the pointer has been so far.
    Vector2 mBarValues{-1, -1};  ///< As last written; another value is the user's.
    int mPointerId = 0;
    bool mPressed = false;
    bool mSettled = false;
    bool mWasMoved = false;  ///< Until then the content lies where its layout has put it.
    Subscription mGeometrySubscription;
};

}  // namespace ferro
