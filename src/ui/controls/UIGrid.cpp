/*
 * Lays children out in lines of equal cells and shifts the whole by its pivot. OnFrame compares
 * the settings and the children with those noted by the last Reposition and starts a new one when
 * they differ. Each Reposition ends by calling both callbacks.
 */
#include "ui/controls/UIGrid.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(UIGrid) {
    type.Field<&UIGrid::arrangement>("arrangement")
        .Field<&UIGrid::sorting>("sorting")
        .Field<&UIGrid::pivot>("pivot")
        .Field<&UIGrid::maxPerLine>("maxPerLine")
        .Field<&UIGrid::cellWidth>("cellWidth")
        .Field<&UIGrid::cellHeight>("cellHeight")
        .Field<&UIGrid::hideInactive>("hideInactive");
    type.Message<&UIGrid::Reposition>("Reposition");
}

// The scripts have no call for it, so the grid has to notice by itself.
void UIGrid::OnFrame() {
    if (GetSettings() != mPlacedWith || !HasSameChildren()) Reposition();
}

bool UIGrid::HasSameChildren() const {
    size_t count = 0;
    for (const Transform* child : GetTransform().GetChildren()) {
        // The size is checked before the index, so an added child ends the comparison; a removed
        // one can show in the count below.
        if (TakesCell(*child) && (count == mPlaced.size() || mPlaced[count++].Get() != child)) return false;
    }
    return count == mPlaced.size();
}

void UIGrid::Reposition() {
    mPlacedWith = GetSettings();
    mPlaced.clear();
    for (Transform* child : GetTransform().GetChildren()) {
        if (TakesCell(*child)) mPlaced.emplace_back(child);
    }
    // Only the copy is sorted. HasSameChildren compares mPlaced with the order of the tree, and a
    // sorted mPlaced could differ from it in every frame.
    std::vector<Handle<Transform>> cells = mPlaced;
    if (sorting == Sorting::Alphabetic) std::ranges::stable_sort(cells, {}, &Transform::GetName);

    const int count = static_cast<int>(cells.size());
    const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
    const auto offsetOf = [&](int along, int line) {
        const Vector2 cell = arrangement == Arrangement::Horizontal ? Vector2(along, line) : Vector2(line, along);
        return cell * Vector2(cellWidth, -cellHeight);
    };
    const Vector2 pivotShare = glm::abs(UIWidget::OffsetOf(pivot) - UIWidget::OffsetOf(UIWidget::Pivot::TopLeft));
    for (int i = 0; i < count; ++i) {
        const Vector2 whole = offsetOf(perLine - 1, (count - 1) / perLine);
        // Five cells of 200 by 200, three to a horizontal line, span (400, -200). With a pivot
        // share of (0.5, 0.5) the first lands at (-200, 100) and the last at (0, -100).
        const Vector2 place = offsetOf(i % perLine, i / perLine) - whole * pivotShare;
        cells[i]->SetLocalPosition({place, cells[i]->GetLocalPosition().z});
    }

    // The copy keeps the function alive if it replaces onReposition while it runs.
    if (const OnReposition delegate = onReposition) delegate();
    onRepositionFunc(Handle<GameObject>(GetGameObject()));
}

}  // namespace ferro
