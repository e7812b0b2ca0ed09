// A widget's dealings with its panel and its draw call.

#include "platform/binding/Convert.h"
#include "platform/engine/base/Numbers.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

// How many DrawCallEdit objects are alive. Callbacks wait for the outermost one to end, so they do
// not run halfway through a series of changes.
int gOpenEdits = 0;

/// The widgets whose callbacks for a changed draw call are still to be made.
std::vector<Handle<UIWidget>>& Unnotified() {
    // Allocated and never freed, so that code running while statics are destroyed can still use
    // the list.
    static auto& widgets = *new std::vector<Handle<UIWidget>>();
    return widgets;
}

}  // namespace

UIWidget::DrawCallEdit::DrawCallEdit() {
    ++gOpenEdits;
}

UIWidget::DrawCallEdit::~DrawCallEdit() {
    // The edit stays open meanwhile, so that what a callback changes joins the end of the list.
    if (gOpenEdits == 1) {
        // By index, with the size read anew each time, because a callback may append and so move
        // the vector's storage.
        for (size_t i = 0; i < Unnotified().size(); ++i) {
            if (UIWidget* widget = Unnotified()[i].Get()) widget->NotifyDrawCallChanged();
        }
        Unnotified().clear();
    }
    --gOpenEdits;
}

// Passes on the draw call held now, not the one held when the notice was queued: a widget that
// goes from A to null to B within one edit hears only of B.
void UIWidget::NotifyDrawCallChanged() {
    if (const auto callback = onDrawCallChanged) Guarded("draw call listener", [&] { callback(mDrawCall); });
    if (const LuaFunction callback = OnDrawCallback) callback(Handle<UIWidget>(this));
    // Only now, so that a callback which makes the widget change its draw call is not called again for that.
    mNoticeDue = false;
}

Handle<UIPanel> UIWidget::GetPanel() const {
    return mPanel;
}

Handle<UIDrawCall> UIWidget::GetDrawCall() const {
    return mDrawCall;
}

void UIWidget::CreatePanel() {
    if (mPanel || !WidgetActived()) return;
    // A widget that has not started does not even look for a panel, but waits for one like a
    // widget whose search fails.
    if (!HasStarted() || !FindPanel()) UIPanel::WaitForPanel(*this);
}

bool UIWidget::FindPanel() {
    if (mPanel) return true;
    const Handle<UIPanel> panel = WidgetActived() ? UIPanel::Find(GetTransform()) : nullptr;
    if (!panel) return false;
    GetGameObject().SetLayer(panel->GetGameObject().GetLayer());
    panel->AddWidget(*this);
    // The matrix was worked out for the former panel. With the old version kept, UpdateTransform
    // could return early and leave it in use.
    mSeenVersion = 0;
    Invalidate(true);
    // Its targets may have yet to take their size, so a layout that is due stays due for the step.
    if (AreAnchorsDue()) UpdateAnchors();
    return true;
}

void UIWidget::RemoveFromPanel() {
    if (mPanel) mPanel->RemoveWidget(*this);
}

// One edit spans leaving and joining, so listeners are told once, of the final draw call, and not
// of the null in between.
void UIWidget::ResetPanel() {
    const DrawCallEdit edit;
    RemoveFromPanel();
    CreatePanel();
}

void UIWidget::RebindPanel() {
    if (!mPanel) return CreatePanel();
    const DrawCallEdit edit;
    // Taken before the removal, so that adding the widget again does not depend on mPanel still
    // being set.
    UIPanel& panel = *mPanel;
    panel.RemoveWidget(*this);
    panel.AddWidget(*this);
}

void UIWidget::ParentHasChanged() {
    Base::ParentHasChanged();
    if (mPanel && UIPanel::Find(GetTransform()).Get() != mPanel) ResetPanel();
}

void UIWidget::SetDepth(int depth) {
    if (std::exchange(mDepth, depth) != depth && mPanel) RebindPanel();
}

// Orders by depth, then by material, so that widgets of one depth that share a material come to
// lie next to each other. At equal depth, those without a material come first.
int UIWidget::PanelCompareFunc(const UIWidget& left, const UIWidget& right) {
    if (left.mDepth != right.mDepth) return left.mDepth < right.mDepth ? -1 : 1;
    const Ref<Material> leftMaterial = left.GetMaterial(), rightMaterial = right.GetMaterial();
    if (leftMaterial.Get() == rightMaterial.Get()) return 0;
    if (!leftMaterial || !rightMaterial) return leftMaterial ? 1 : -1;
    return leftMaterial.GetInstanceId() < rightMaterial.GetInstanceId() ? -1 : 1;
}

// The list must already be in order. The search runs from the back and stops at the first widget
// that is not greater, so equals keep the order of their insertion: a 3 put into depths 1, 3, 3, 5
// lands at index 3.
size_t UIWidget::InsertInOrder(std::vector<UIWidget*>& widgets, UIWidget& widget) {
    size_t position = widgets.size();
    // Spares the walk through the whole list for a widget that belongs in front of everything.
    if (position > 0 && PanelCompareFunc(widget, *widgets.front()) < 0) position = 0;
    while (position > 0 && PanelCompareFunc(widget, *widgets[position - 1]) < 0) --position;
    widgets.insert(widgets.begin() + position, &widget);
    return position;
}

// Compares identity, not content: two materials with equal settings do not merge.
bool UIWidget::CanMergeDc(const UIWidget& other) const {
    return GetMaterial().Get() == other.GetMaterial().Get() && GetMainTexture().Get() == other.GetMainTexture().Get() &&
           GetShader().Get() == other.GetShader().Get();
}

void UIWidget::SetDrawCall(Handle<UIDrawCall> drawCall) {
    if (drawCall.Get() == mDrawCall) return;
    const DrawCallEdit edit;
    if (UIDrawCall* old = std::exchange(mDrawCall, drawCall.Get())) {
        // A widget with a draw call is in that draw call's list, which this relies on. The base of
        // a reverse iterator lies one past the element it stands for, hence the step back: found
        // at index 2, the base is 3.
        old->widgets.erase(std::find(old->widgets.rbegin(), old->widgets.rend(), this).base() - 1);
        old->isDirty = true;
    }
    if (mDrawCall) {
        InsertInOrder(mDrawCall->widgets, *this);
        mDrawCall->isDirty = true;
    }
    // The flag is set only when there is a listener, and keeps a widget from being queued twice.
    if ((onDrawCallChanged || OnDrawCallback) && !std::exchange(mNoticeDue, true)) Unnotified().emplace_back(this);
}

void UIWidget::RefillThisFrame() {
    MarkAsChanged();
    UIPanel::RepeatGeometryUpdate();
}

void UIWidget::UpdateSelf(int frame) {
    if (enableFollow) UpdateFollowTarget();
    UpdateRectAnchors(frame);
    ReChangeAlpha();
    OnUpdate();
}

void UIWidget::ReChangeAlpha() {
    const float alpha = GetFinalAlpha();
    if (std::exchange(mSeenAlpha, alpha) == alpha) return;
    // With vertices in a draw call it is enough for UpdateGeometry to rewrite their alpha;
    // otherwise there are no colours to correct.
    if (HasVertices() && mDrawCall) {
        mAlphaChanged = true;
    } else {
        Invalidate(true);
    }
}

// Returns true when the transform's version or the edges have changed, even if the matrix turns
// out the same. The widget must have a panel.
bool UIWidget::UpdateTransform() {
    const uint64_t version = GetTransform().GetVersion();
    const Vector4 edges = GetLocalEdges();
    const bool resized = std::exchange(mSeenEdges, edges) != edges;
    if (std::exchange(mSeenVersion, version) == version && !resized) return false;

    const Matrix4x4 matrix = WexoMath::GetRelativeMatrix(&GetTransform(), &mPanel->GetTransform());
    // The vertices are kept in the panel's space, so a widget that moved together with its panel
    // needs no new ones.
    if (matrix == mLocalToPanel && !resized) return true;
    mLocalToPanel = matrix;
    mMoved = true;
    if (const OnDimensionsChanged callback = onChange) callback();
    return true;
}

void UIWidget::UpdateVisibility(bool byAlpha, bool byPanel) {
    if (byAlpha == mVisibleByAlpha && byPanel == mVisibleByPanel) return;
    const bool wasVisible = IsVisible();
    mVisibleByAlpha = byAlpha;
    mVisibleByPanel = byPanel;
    // Set for a change of either flag, while the callback is made only when the visibility as a
    // whole flips.
    mChanged = true;
    if (const auto callback = onVisibleChange; callback && wasVisible != IsVisible()) callback(IsVisible());
}

bool UIWidget::UpdateGeometry() {
    // Both flags are used up even when a full refill follows, since that takes in the current
    // matrix anyway. The result tells whether the geometry changed.
    const bool alphaChanged = std::exchange(mAlphaChanged, false);
    const bool moved = std::exchange(mMoved, false);
    if (mChanged) return Refill();
    if (!HasVertices()) return false;
    if (alphaChanged) {
        const uint8_t alpha = ToInteger<uint8_t>(GetFinalAlpha() * 255);
        for (Color32& color : mGeometry.cols) color.a = alpha;
    }
    if (moved) mGeometry.ApplyTransform(mLocalToPanel);
    return alphaChanged || moved;
}

bool UIWidget::Refill() {
    // Cleared before the fill, so that a change marked while it runs is not wiped out.
    mChanged = false;
    const bool hadVertices = HasVertices();
    mGeometry.Clear();
    // A widget that had vertices and now gets none still counts as changed, or its old ones would
    // stay in the draw call.
    if (GetWidgetType() == WidgetType::Widget || !IsVisible() || !GetShader()) return hadVertices;

    mGeometry.channels = GetExtraChannels();
    mFilling = true;
    Guarded("widget fill", [&] { OnFill(mGeometry); });
    mFilling = false;
    mGeometry.ApplyTransform(mLocalToPanel);
    return hadVertices || HasVertices();
}

void UIWidget::PostFill(UIGeometry& geometry) {
    if (const OnPostFillCallback callback = onPostFill) callback(*this, geometry);
}

}  // namespace ferro
