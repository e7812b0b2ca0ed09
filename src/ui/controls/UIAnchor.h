#pragma once

#include "ui/toolkit/UIWidget.h"

namespace ferro {

/// Keeps its object at a corner, at the middle of an edge or at the centre of the screen or of a container.
class UIAnchor final : public FerroBehaviour {
    FERRO_OBJECT(UIAnchor, FerroBehaviour);

public:
    UIWidget::Pivot side = UIWidget::Pivot::Center;
    /// A widget, a panel, or an object with widgets below it.
    Handle<GameObject> container;
    /// As shares of the container's size.
    Vector2 relativeOffset;
    /// In the units of the object's parent.
    Vector2 pixelOffset;
    /// It then moves the object only when it is enabled and when the screen's size changes.
    bool runOnlyOnce = true;

private:
    void OnEnable() override { mScreenSize = {}; }
    void OnFrame() override;

    std::optional<Vector4> GetEdges(const Transform& space) const;

    Vector2 mScreenSize;
};

}  // namespace ferro
