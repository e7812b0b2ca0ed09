// The central update, and one panel's step in it.

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Rounding.h"
#include "platform/engine/base/Time.h"
#include "ui/toolkit/PanelBaker.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/UITweener.h"
#include "ui/widgets/HUDText.h"

namespace ferro {
namespace {

/// How long a panel must stay as it is before it is baked.
constexpr float kQuietSeconds = 5;
constexpr size_t kLeastDrawCallsToBake = 2;
/// Fills may keep spoiling each other; what is left then waits for the next frame.
constexpr int kMostGeometryRepeats = 3;

// Pointers will do: memory is freed only between frames, and what is disabled leaves these lists.
struct Panels {
    Panels() {
        Application::PauseChanged().SubscribeForever([this](bool paused) {
            if (paused) return;
            for (const UIPanel* panel : list) std::ranges::for_each(panel->GetWidgets(), &UIWidget::MarkAsChanged);
        });
    }

    std::vector<UIPanel*> list;
    std::vector<UIWidget*> creatingPanelList;
    std::vector<UIWidget*> walkedWidgets;
    bool listChanged = false;
    bool updating = false;
    bool repeatGeometry = false;
    int mUpdateFrame = -1;
    uint64_t walk = 0;
};

Panels& All() {
    return Immortal<Panels>();
}

}  // namespace

const std::vector<UIPanel*>& UIPanel::GetList() {
    return All().list;
}

void UIPanel::SortList() {
    std::ranges::stable_sort(All().list, {}, &UIPanel::mDepth);
    All().listChanged = true;
}

void UIPanel::OnEnable() {
    All().list.insert(std::ranges::upper_bound(All().list, mDepth, {}, &UIPanel::mDepth), this);
    All().listChanged = true;
    mRebuild = mResized = true;
    Base::OnEnable();
}

void UIPanel::OnDisable() {
    const UIWidget::DrawCallEdit edit;
    mBaker.reset();
    while (!mDrawCalls.empty()) RemoveDrawCall(*mDrawCalls.back());
    mRebuild = true;
    std::erase(All().list, this);
    All().listChanged = true;
    All().mUpdateFrame = -1;
    if (All().list.empty()) UIDrawCall::ReleaseInactive();
}

void UIPanel::OnFrame() {
    if (selfLateUpdate) UITweener::UpdateTweener();
}

void UIPanel::OnLateFrame() {
    if (selfLateUpdate && All().mUpdateFrame != Time::GetFrameCount()) UpdatePanel();
}

bool UIPanel::CreatePanelContainsWidget(const UIWidget& widget) {
    return widget.mWaitsForPanel;
}

void UIPanel::WaitForPanel(UIWidget& widget) {
    if (!std::exchange(widget.mWaitsForPanel, true)) All().creatingPanelList.push_back(&widget);
}

void UIPanel::StopWaiting(UIWidget& widget) {
    if (std::exchange(widget.mWaitsForPanel, false)) std::erase(All().creatingPanelList, &widget);
}

void UIPanel::RepeatGeometryUpdate() {
    All().repeatGeometry = true;
}

// Once each, also when a visit enables, destroys or reorders panels.
template <class Visit>
void UIPanel::ForEachPanel(const Visit& visit) {
    Panels& all = All();
    const uint64_t walk = ++all.walk;
    all.listChanged = false;
    for (size_t i = 0; i < all.list.size();) {
        UIPanel& panel = *all.list[i];
        if (std::exchange(panel.mVisitedInWalk, walk) != walk) Guarded("panel update", [&] { visit(panel); });
        i = std::exchange(all.listChanged, false) ? 0 : i + 1;
    }
}

// On a copy, so that a visit may add, move and remove widgets. One that fails does not hold up the others.
template <class Visit>
void UIPanel::ForEachWidget(const Visit& visit) {
    std::vector<UIWidget*>& widgets = All().walkedWidgets;
    widgets = mWidgets;
    for (UIWidget* widget : widgets) {
        if (widget->mPanel == this) Guarded("widget update", [&] { visit(*widget); });
    }
}

void UIPanel::Refresh() {
    UpdatePanel();
    All().mUpdateFrame = -1;
}

void UIPanel::UpdatePanel() {
    if (std::exchange(All().updating, true)) return;
    All().mUpdateFrame = currentFrame = Time::GetFrameCount();
    Guarded("panel update", [] {
        HUDText::UpdateHudText();
        AssignWaitingWidgets();
        ForEachPanel([](UIPanel& panel) { panel.UpdaetWidgetsRes(); });
        if (processResRequest) Guarded("resource requests", processResRequest);
        StepPanels();
        AssignRenderQueues();
        if (profilerUpdate) profilerUpdate();
    });
    All().updating = false;
}

void UIPanel::AssignWaitingWidgets() {
    std::vector<UIWidget*>& widgets = All().walkedWidgets;
    widgets = All().creatingPanelList;
    for (UIWidget* widget : widgets) {
        if (widget->mWaitsForPanel) widget->FindPanel();
    }
    std::erase_if(All().creatingPanelList, [](UIWidget* widget) {
        widget->mWaitsForPanel = !widget->mPanel;
        return !widget->mWaitsForPanel;
    });
}

void UIPanel::UpdaetWidgetsRes() {
    // Before any panel is stepped, so that a widget which changes its panel is not missing for a frame.
    NoticeNewParent();
    ForEachWidget([](UIWidget& widget) {
        widget.NoticeNewParent();
        widget.UpdateRes();
    });
}

void UIPanel::StepPanels() {
    All().repeatGeometry = false;
    ForEachPanel([](UIPanel& panel) { panel.UpdateSelf(); });
    for (int i = 0; i < kMostGeometryRepeats && std::exchange(All().repeatGeometry, false); ++i) {
        ForEachPanel([](UIPanel& panel) { panel.UpdateGeometry(); });
    }
}

void UIPanel::UpdateSelf() {
    mFoundDirty = false;
    UpdateRectAnchors(currentFrame);
    UpdateLayers();
    ForEachWidget([](UIWidget& widget) { widget.UpdateSelf(currentFrame); });
    UpdateGeometry();
}

void UIPanel::UpdateLayers() {
    const int layer = GetGameObject().GetLayer();
    if (std::exchange(mLayer, layer) == layer) return;
    for (const UIWidget* widget : mWidgets) widget->GetGameObject().SetLayer(layer);
    for (const UIDrawCall* drawCall : mDrawCalls) drawCall->GetGameObject().SetLayer(layer);
    mResized = true;
}

void UIPanel::UpdateGeometry() {
    const bool forceVisible =
        (!cullWhileDragging && isDragged) || calculateAlphaType == CalculateAlphaType::AllIsVisible;
    const Vector2 screenSize = WexoTools::GetScreenSize();
    const uint64_t version = GetTransform().GetVersion();
    mResized |= std::exchange(mForcedVisible, forceVisible) != forceVisible;
    mResized |= std::exchange(mSeenScreenSize, screenSize) != screenSize;
    // A baked picture is as stale after a move or another clip region as after a changed widget.
    if (std::exchange(mSeenVersion, version) != version || mResized) dirtyTime = ClientRoot::GlobalNowTime;

    const bool resized = std::exchange(mResized, false), clipped = HasCumulativeClipping();
    bool changed = std::exchange(mWidgetListChanged, false);
    ForEachWidget([&](UIWidget& widget) { changed |= UpdateWidget(widget, resized, clipped); });
    if (changed) onGeometryUpdated.Emit();

    if (WidgetActived() && std::exchange(mRebuild, false)) FillAllDrawCalls();
    RefillDrawCalls();
}

bool UIPanel::UpdateWidget(UIWidget& widget, bool resized, bool clipped) {
    const bool moved = widget.UpdateTransform();
    if (!moved && !resized && !widget.mChanged && !widget.mAlphaChanged) return false;
    const bool culls = !mForcedVisible && (clipped || widget.hideIfOffScreen);
    widget.UpdateVisibility(widget.GetFinalAlpha() > kInvisibleAlpha, !culls || IsVisible(widget));

    const bool refills = widget.mChanged, shifted = widget.mMoved;
    if (!widget.UpdateGeometry() || widget.mPanel != this) return shifted;
    if (widget.mDrawCall) {
        widget.mDrawCall->isDirty = true;
        // A fill may leave it with another texture than its draw call's, as when a font's has been rebuilt.
        if (!refills || !widget.HasVertices() || widget.mDrawCall->Suits(widget)) return true;
    }
    const UIWidget::DrawCallEdit edit;
    ReleaseDrawCall(widget);
    FindDrawCall(widget);
    return true;
}

void UIPanel::RefillDrawCalls() {
    const UIWidget::DrawCallEdit edit;
    bool changed = false;
    for (size_t i = mDrawCalls.size(); i-- > 0;) {
        UIDrawCall& drawCall = *mDrawCalls[i];
        if (!drawCall.isDirty) continue;
        changed = true;
        if (!drawCall.UpdateGeometry()) RemoveDrawCall(drawCall);
    }
    if (is3DHudFollow) std::ranges::for_each(mDrawCalls, &UIDrawCall::AddThisToCommandBuffer);
    if (std::exchange(lastDrawCallNum, mDrawCalls.size()) == mDrawCalls.size() && !changed) return;
    mFoundDirty = true;
    dirtyTime = ClientRoot::GlobalNowTime;
}

void UIPanel::AssignRenderQueues() {
    int64_t next = Material::kTransparentQueue;
    ForEachPanel([&](UIPanel& panel) {
        if (panel.renderQueue == RenderQueue::Automatic) panel.startingRenderQueue = ToInteger(next);
        panel.UpdateDrawCalls();
        panel.UpdateStaticDraw();
        const bool explicitly = panel.renderQueue == RenderQueue::Explicit;
        if (explicitly && panel.mDrawCalls.empty()) return;
        const int64_t slots = explicitly ? 1 : std::ssize(panel.mDrawCalls);
        next = std::max(next, panel.startingRenderQueue + mPerDrawcallRQStep * slots);
    });
}

void UIPanel::UpdateDrawCalls() {
    if (mDrawCalls.empty()) return;
    const int clipCount = GetClipCount();
    const uint64_t version = GetTransform().GetVersion();
    const bool moved = std::exchange(mPlacedVersion, version) != version;
    const int64_t step = renderQueue == RenderQueue::Explicit ? 0 : mPerDrawcallRQStep;
    // Each frame before the cameras draw, so that a panel that has come under a list, or out of one, is right at once.
    const Handle<Camera> owner = FindOwningCamera();
    const UIWidget* picture = mOwnCamera ? mPicture.Get() : nullptr;
    const Handle<Camera> pictureOwner = picture ? FindOwningCamera(picture) : owner;
    for (int i = 0; i < std::ssize(mDrawCalls); ++i) {
        UIDrawCall& drawCall = *mDrawCalls[i];
        // The picture's texture is its own, and so is its draw call.
        const bool showsPicture = picture && !drawCall.widgets.empty() && drawCall.widgets.front() == picture;
        drawCall.SetOnlyCamera(showsPicture ? pictureOwner : owner);
        if (!std::exchange(drawCall.hasSetTrans, true) || moved || clipCount != drawCall.mClipCount)
            PlaceDrawCall(drawCall);
        drawCall.SetRenderQueue(ToInteger(startingRenderQueue + step * i));
        drawCall.UpdateMaterial(clipCount);
        if (drawCall.mRenderer) drawCall.mRenderer->SetSortingOrder(sortingOrder);
    }
}

void UIPanel::PlaceDrawCall(UIDrawCall& drawCall) const {
    const Transform& transform = GetTransform();
    Vector3 position = transform.GetPosition();
    // What is scrolled moves by whole units, so that it stays sharp.
    if (const Handle<Transform> parent = transform.GetParent(); parent && HasClipping()) {
        const Vector3 local = transform.GetLocalPosition();
        position = parent->TransformPoint({RoundEven(Vector2(local)), local.z});
    }
    drawCall.GetTransform().SetLocalPose(position, transform.GetRotation(), transform.GetWorldScale());
}

void UIPanel::UpdateStaticDraw() {
    const bool quiet = ClientRoot::GlobalNowTime - dirtyTime > kQuietSeconds;
    // What a camera of its own draws, the baking camera may not.
    if (EnableStaticBatch && CanStaticBatch && !is3DHudFollow && quiet && mDrawCalls.size() >= kLeastDrawCallsToBake &&
        !FindOwningCamera()) {
        if (!mBaker) mBaker = std::make_shared<PanelBaker>(*this);
        // Rendering calls back, and a callback may disable this panel.
        const std::shared_ptr<PanelBaker> baker = mBaker;
        baker->ShowStaticDraw();
    } else if (mBaker) {
        mBaker->Hide();
    }
}

}  // namespace ferro
