#pragma once

#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/UIWidgetContainer.h"

namespace ferro {

/// Puts its children into cells of one size, rightwards and downwards. It does so at its start, and again once
/// its children or its settings have changed.
class UIGrid final : public UIWidgetContainer {
    FERRO_OBJECT(UIGrid, UIWidgetContainer);

public:
    enum class Arrangement { Horizontal = 0, Vertical = 1 };
    enum class Sorting { None = 0, Alphabetic = 1 };
    using OnReposition = std::function<void()>;

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    /// Which part of the whole lies at the grid's origin, measured between the middles of the outer cells.
    UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
    /// 0 is no limit.
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    /// Inactive children take no cell.
    bool hideInactive = true;

    OnReposition onReposition;

    /// `callback` gets the grid's object at the end of each repositioning.
    void BindOnRepositionEvent(LuaFunction callback) { onRepositionFunc = std::move(callback); }
    void UnBindOnRepositionEvent() { onRepositionFunc = {}; }

    void Reposition();

private:
    using Settings = std::tuple<Arrangement, Sorting, UIWidget::Pivot, int, float, float>;

    void OnStart() override { Reposition(); }
    void OnFrame() override;
    void OnDestroy() override { UnBindOnRepositionEvent(); }

    Settings GetSettings() const { return {arrangement, sorting, pivot, maxPerLine, cellWidth, cellHeight}; }
    bool TakesCell(const Transform& child) const { return !hideInactive || child.GetGameObject().IsActiveSelf(); }
    bool HasSameChildren() const;

    LuaFunction onRepositionFunc;
    Settings mPlacedWith;
    std::vector<Handle<Transform>> mPlaced;  ///< In the order of the tree.
};

}  // namespace ferro
