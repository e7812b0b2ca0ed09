// How a panel groups its widgets into draw calls. No callback runs before a DrawCallEdit has ended.

#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

// The directions are steps added to a widget's index, so kBackwards looks at what is drawn before
// it and kForwards at what is drawn after it.
constexpr int kBackwards = -1;
constexpr int kForwards = 1;

bool HasSomethingToDraw(const UIWidget& widget) {
    return widget.IsVisible() && widget.HasVertices() && (widget.GetMaterial() || widget.GetMainTexture());
}

}  // namespace

void UIPanel::AddWidget(UIWidget& widget) {
    mWidgetListChanged = true;
    widget.mPanel = this;
    // While a rebuild is pending the order need not hold, since FillAllDrawCalls sorts and
    // renumbers the whole list.
    if (mRebuild) {
        mWidgets.push_back(&widget);
        Renumber(mWidgets.size() - 1);
    } else {
        Renumber(UIWidget::InsertInOrder(mWidgets, widget));
    }
    if (!widget.mFilling) widget.MarkAsChanged();
}

void UIPanel::RemoveWidget(UIWidget& widget) {
    const UIWidget::DrawCallEdit edit;
    mWidgetListChanged = true;
    // Must come before the erase, because the search for neighbours starts from the widget's
    // index.
    ReleaseDrawCall(widget);
    mWidgets.erase(mWidgets.begin() + widget.index);
    // The old index is where the successor now stands: after removing widget 2 of 5, numbering
    // resumes at 2. An index of -1 marks a widget that is in no list.
    Renumber(std::exchange(widget.index, -1));
    widget.mPanel = nullptr;
}

void UIPanel::Renumber(size_t first) {
    for (size_t i = first; i < mWidgets.size(); ++i) mWidgets[i]->index = static_cast<int>(i);
}

UIWidget* UIPanel::FindDrawnNeighbour(const UIWidget& widget, int direction) const {
    for (int i = widget.index + direction; i >= 0 && i < std::ssize(mWidgets); i += direction) {
        UIWidget* neighbour = mWidgets[i];
        // Hidden or empty widgets are passed over, so they never keep two drawn ones from sharing
        // a draw call.
        if (neighbour->mDrawCall && neighbour->HasVertices() && neighbour->IsVisible()) return neighbour;
    }
    return nullptr;
}

bool UIPanel::TryMerge(const UIWidget* host, UIWidget& widget) {
    if (!host || !host->CanMergeDc(widget)) return false;
    widget.OnMerged(*host);
    widget.SetDrawCall(host->mDrawCall);
    return true;
}

void UIPanel::FindDrawCall(UIWidget& widget) {
    if (mRebuild || !HasSomethingToDraw(widget)) return;
    // A neighbour that has changed its looks, but is yet to be filled, does not speak for its draw call.
    const auto joins = [&](const UIWidget* host) {
        return host && host->mDrawCall->Suits(*host) && TryMerge(host, widget);
    };
    const UIWidget* previous = FindDrawnNeighbour(widget, kBackwards);
    if (joins(previous)) return;
    UIWidget* next = FindDrawnNeighbour(widget, kForwards);
    if (joins(next)) return;

    // Neither neighbour took the widget, yet both share a draw call, so it has to be drawn between
    // them. With A and B in D and X between, D keeps A, a new tail takes B, and X's own draw call
    // goes in after D, giving D, X's, tail.
    if (previous && next && previous->mDrawCall == next->mDrawCall) SplitDrawCall(*next);
    widget.SetDrawCall(InsertDrawCall(previous ? previous->mDrawCall : nullptr, widget));
}

void UIPanel::SplitDrawCall(UIWidget& firstToMove) {
    const UIDrawCall* whole = firstToMove.mDrawCall;
    UIDrawCall& tail = InsertDrawCall(whole, firstToMove);
    for (UIWidget* widget : std::span(mWidgets).subspan(firstToMove.index)) {
        if (widget->mDrawCall == whole) widget->SetDrawCall(tail);
    }
}

void UIPanel::ReleaseDrawCall(UIWidget& widget) {
    UIDrawCall* own = widget.mDrawCall;
    if (!own) return;
    const UIWidget* previous = FindDrawnNeighbour(widget, kBackwards);
    // A draw call that also holds the previous neighbour leaves no gap to close, so the next one
    // is looked up only if the previous belongs to another.
    const UIWidget* next = previous && previous->mDrawCall != own ? FindDrawnNeighbour(widget, kForwards) : nullptr;
    if (next) {
        UIDrawCall& before = *previous->mDrawCall;
        UIDrawCall& after = *next->mDrawCall;
        if (&after != own && &after != &before && before.DrawsLike(after) && previous->CanMergeDc(*next)) {
            // Walks a copy, as SetDrawCall takes each widget out of the list being read.
            for (UIWidget* moved : std::vector(after.widgets)) moved->SetDrawCall(before);
            RemoveDrawCall(after);
        }
    }
    widget.SetDrawCall(nullptr);
    if (own->widgets.empty()) RemoveDrawCall(*own);
}

UIDrawCall& UIPanel::InsertDrawCall(const UIDrawCall* after, const UIWidget& first) {
    UIDrawCall& drawCall = UIDrawCall::Create(*this, first);
    // The place in mDrawCalls is the drawing order, from which UpdateDrawCalls derives render
    // queues. Null puts it first; otherwise `after` must be in the list.
    mDrawCalls.insert(after ? std::ranges::find(mDrawCalls, after) + 1 : mDrawCalls.begin(), &drawCall);
    return drawCall;
}

void UIPanel::RemoveDrawCall(UIDrawCall& drawCall) {
    std::erase(mDrawCalls, &drawCall);
    drawCall.Release();
}

void UIPanel::FillAllDrawCalls() {
    const UIWidget::DrawCallEdit edit;
    std::ranges::stable_sort(mWidgets, [](const UIWidget* left, const UIWidget* right) {
        return UIWidget::PanelCompareFunc(*left, *right) < 0;
    });
    Renumber(0);

    std::vector<UIDrawCall*> deleteDrawCalls = std::exchange(mDrawCalls, {});
    // The widget that opened the current draw call; later ones are tested against it, and undrawn
    // ones do not end the run.
    const UIWidget* first = nullptr;
    for (UIWidget* widget : mWidgets) {
        if (!HasSomethingToDraw(*widget)) {
            widget->SetDrawCall(nullptr);
        } else if (!TryMerge(first, *widget)) {
            first = widget;
            UIDrawCall* kept = widget->mDrawCall;
            // Erasing claims the old draw call, so only one run can keep it. If a run is split in
            // two, the first half reuses it and the second gets a new one.
            const bool keeps = kept && kept->Suits(*widget) && std::erase(deleteDrawCalls, kept) > 0;
            mDrawCalls.push_back(keeps ? kept : &UIDrawCall::Create(*this, *widget));
            mDrawCalls.back()->isDirty = true;
            widget->SetDrawCall(mDrawCalls.back());
        }
    }
    // By now every widget has been given another draw call or none, so nothing in mWidgets still
    // points to these.
    for (UIDrawCall* unused : deleteDrawCalls) unused->Release();
}

}  // namespace ferro
