/*
 * Manages a panel's clip region, depth and alpha, and decides what can be seen through it and the
 * panels above. The region is stored as centre and size and becomes edges for overlap tests. A
 * change to the clip marks the panels beneath as resized, since their contents are tested against
 * it too. Camera, clip count and visibility are found by climbing from panel to parent panel.
 * SetRect and OnAnchor both pass their rectangle to SetBaseClipRegion, which stores it and
 * announces the move.
 */
#include "ui/toolkit/UIPanel.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/PanelBaker.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

/// The sharpness of an edge without softness.
constexpr float kHardEdge = 1000;
constexpr float kLeastClipSize = 2;

// Turns centre and size into left, bottom, right and top: (10, 20, 100, 40) becomes (-40, 0, 60,
// 40).
Vector4 EdgesOfRegion(Vector4 region) {
    const Vector2 centre = region, half = Vector2(region.z, region.w) * 0.5f;
    return {centre - half, centre + half};
}

// Edges that merely touch count as overlapping. A rectangle of no size can therefore pass, which
// the test of a single point relies on.
bool Overlap(Vector4 a, Vector4 b) {
    return a.x <= b.z && a.z >= b.x && a.y <= b.w && a.w >= b.y;
}

}  // namespace

FERRO_DESCRIBE(UIPanel) {
    type.Field<&UIPanel::mDepth>("depth")
        .Field<&UIPanel::mAlpha>("alpha")
        .Field<&UIPanel::mClipping>("clipping")
        .Field<&UIPanel::mClipRegion>("baseClipRegion")
        .Field<&UIPanel::mClipOffset>("clipOffset")
        .Field<&UIPanel::mClipSoftness>("clipSoftness")
        .Field<&UIPanel::mClipTexture>("clipTexture")
        .Field<&UIPanel::renderQueue>("renderQueue")
        .Field<&UIPanel::startingRenderQueue>("startingRenderQueue")
        .Field<&UIPanel::sortingOrder>("sortingOrder")
        .Field<&UIPanel::calculateAlphaType>("calculateAlphaType")
        .Field<&UIPanel::alwaysOnScreen>("alwaysOnScreen")
        .Field<&UIPanel::cullWhileDragging>("cullWhileDragging")
        .Field<&UIPanel::CanStaticBatch>("canStaticBatch")
        .Field<&UIPanel::rebuildBoundingBox>("rebuildBoundingBox");
}

Handle<UIPanel> UIPanel::Create(Handle<GameObject> parent) {
    return WexoTools::AddChildComp<UIPanel>(parent);
}

// Begins at the transform itself, so a panel's own object finds that panel. One that is being
// destroyed is passed over in favour of the next above.
Handle<UIPanel> UIPanel::Find(const Transform& transform) {
    for (const Transform* above = &transform; above; above = above->GetParent().Get()) {
        if (const Handle<UIPanel> panel = above->GetComponent<UIPanel>(); panel && !panel->IsBeingDestroyed())
            return panel;
    }
    return {};
}

Handle<UIPanel> UIPanel::GetParentPanel() const {
    const Handle<Transform> parent = GetTransform().GetParent();
    return parent ? Find(*parent) : nullptr;
}

void UIPanel::BindCamera(Handle<Camera> camera, Handle<UIWidget> picture) {
    mOwnCamera = camera;
    mPicture = picture;
}

// Takes the nearest camera on the way up, except that a panel's own picture is not drawn by that
// panel's camera and the search goes on above it.
Handle<Camera> UIPanel::FindOwningCamera(const UIWidget* widget) const {
    for (const UIPanel* panel = this; panel; panel = panel->GetParentPanel().Get()) {
        if (!panel->mOwnCamera) continue;
        if (!widget || widget != panel->mPicture.Get()) return panel->mOwnCamera;
        // The picture lies in the window, which is drawn as the panels above draw it.
        widget = nullptr;
    }
    return {};
}

void UIPanel::OnDestroy() {
    // ResetPanel has to take the widget out of mWidgets, or the loop below would not end.
    const UIWidget::DrawCallEdit edit;
    while (!mWidgets.empty()) mWidgets.back()->ResetPanel();
    Base::OnDestroy();
}

void UIPanel::ParentHasChanged() {
    Base::ParentHasChanged();
    mResized = true;
}

void UIPanel::SetDepth(int depth) {
    if (std::exchange(mDepth, depth) != depth) SortList();
}

void UIPanel::SetAlpha(float alpha) {
    // Limited before the comparison, so setting 1.5 on an opaque panel changes nothing.
    alpha = Clamp01(alpha);
    if (std::exchange(mAlpha, alpha) == alpha) return;
    AlphaHasChanged();
    Invalidate(true);
}

void UIPanel::SetClipping(Clipping clipping) {
    if (std::exchange(mClipping, clipping) != clipping) ClipHasChanged();
}

void UIPanel::SetBaseClipRegion(Vector4 region) {
    if (std::exchange(mClipRegion, region) == region) return;
    ClipHasChanged();
    onClipMove.Emit();
}

void UIPanel::SetClipOffset(Vector2 offset) {
    if (std::exchange(mClipOffset, offset) == offset) return;
    ClipHasChanged();
    onClipMove.Emit();
}

void UIPanel::SetClipSoftness(Vector2 softness) {
    if (std::exchange(mClipSoftness, softness) != softness) ClipHasChanged();
}

// Marks the clip as changed even when the same texture is set again.
void UIPanel::SetClipTexture(Ref<Texture> texture) {
    mClipTexture = std::move(texture);
    ClipHasChanged();
}

void UIPanel::ClipHasChanged() {
    for (UIPanel* panel : GetList()) {
        if (panel->GetTransform().IsChildOf(GetTransform())) panel->mResized = true;
    }
}

Vector4 UIPanel::GetFinalClipRegion() const {
    return {mClipping == Clipping::None ? Vector2() : Vector2(mClipRegion) + mClipOffset, GetViewSize()};
}

// Holds the centre and half the size: a region 200 by 100 gives 100 and 50. A zero extent is
// replaced by half the screen.
Vector4 UIPanel::GetDrawCallClipRange() const {
    Vector4 range = mClipping == Clipping::None ? Vector4() : GetFinalClipRegion() * Vector4(1, 1, 0.5f, 0.5f);
    if (range.z == 0) range.z = WexoTools::GetScreenSize().x * 0.5f;
    if (range.w == 0) range.w = WexoTools::GetScreenSize().y * 0.5f;
    return range;
}

// The first two values are half the size divided by the softness: 100 with a softness of 4 gives
// 25, and larger values mean a harder edge. A texture mask ignores the softness.
Vector4 UIPanel::GetClipArguments() const {
    const Vector4 range = GetDrawCallClipRange();
    const Vector2 softness = mClipping == Clipping::TextureMask ? Vector2() : mClipSoftness;
    return {softness.x > 0 ? range.z / softness.x : kHardEdge, softness.y > 0 ? range.w / softness.y : kHardEdge, 0, 1};
}

int UIPanel::GetClipCount() const {
    int count = 0;
    for (const UIPanel* panel = this; panel; panel = panel->GetParentPanel().Get()) count += panel->HasClipping();
    return count;
}

Vector2 UIPanel::GetViewSize() const {
    return mClipping == Clipping::None ? GetWindowSize() : Vector2(mClipRegion.z, mClipRegion.w);
}

Vector2 UIPanel::GetWindowSize() const {
    return WexoTools::GetScreenSize() * UIRoot::GetPixelSizeAdjustmentOf(GetGameObject());
}

Corners UIPanel::GetLocalCorners() const {
    // An unclipped panel has no region of its own, so it takes what its camera sees; without a
    // camera the window size serves.
    if (const Handle<Camera> camera = mClipping == Clipping::None ? GetAnchorCamera() : nullptr) {
        return WexoMath::GetViewCorners(*camera, GetTransform());
    }
    return WexoMath::ToCorners(EdgesOfRegion(GetFinalClipRegion()));
}

void UIPanel::SetRect(float x, float y, float width, float height) {
    const Vector4 region = glm::floor(Vector4(x, y, width, height) + 0.5f);
    SetBaseClipRegion({Vector2(region), glm::max(Vector2(region.z, region.w), kLeastClipSize)});
    FitAnchorsTo(GetTransform().GetParent().Get(), GetEdgesInParent());
}

Vector2 UIPanel::GetRegionOrigin() const {
    return Vector2(GetTransform().GetLocalPosition()) + mClipOffset;
}

Vector4 UIPanel::GetEdgesInParent() const {
    return EdgesOfRegion(mClipRegion + Vector4(GetRegionOrigin(), 0, 0));
}

// Undoes GetEdgesInParent: edges at 10 and 110 with an origin of 20 give a centre of 60 - 20 = 40
// and a size of 100.
void UIPanel::OnAnchor() {
    const Vector4 edges = glm::floor(GetAnchoredEdges(GetTransform().GetParent().Get(), GetEdgesInParent()) + 0.5f);
    const Vector2 low(edges.x, edges.y), high(edges.z, edges.w);
    SetBaseClipRegion({(low + high) * 0.5f - GetRegionOrigin(), glm::max(high - low, kLeastClipSize)});
}

// Brings the corners into the space of each clipping panel on the way up and stops at the first
// whose region they miss. They are compared by their bounding edges, so a rotated shape may pass
// although it lies just outside.
bool UIPanel::Shows(const Transform& space, const Corners& corners) const {
    for (const UIPanel* panel = this; panel; panel = panel->GetParentPanel().Get()) {
        if (!panel->HasClipping()) continue;
        const Vector4 edges = WexoMath::GetEdges(corners, WexoMath::GetRelativeMatrix(&space, &panel->GetTransform()));
        if (!Overlap(edges, EdgesOfRegion(panel->GetFinalClipRegion()))) return false;
    }
    return true;
}

bool UIPanel::IsVisible(const UIWidget& widget) const {
    // Needed besides Shows, which skips panels without clipping.
    if (widget.hideIfOffScreen && !Overlap(widget.GetSides(&GetTransform()), GetSides(&GetTransform()))) return false;
    return Shows(widget.GetTransform(), widget.GetLocalCorners());
}

bool UIPanel::IsVisible(Vector3 worldPoint) const {
    const Vector3 point = GetTransform().InverseTransformPoint(worldPoint);
    return Shows(GetTransform(), {point, point, point, point});
}

// Soft edges narrow the room: a region from -50 to 50 with a softness of 4 leaves -46 to 46, so
// that contents do not come to rest in the fading border.
Vector2 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max) const {
    const Vector4 edges = EdgesOfRegion(GetFinalClipRegion());
    const Vector2 margin = mClipping == Clipping::SoftClip ? mClipSoftness : Vector2();
    return WexoMath::ConstrainRect(min, max, Vector2(edges.x, edges.y) + margin, Vector2(edges.z, edges.w) - margin);
}

// Panels on inactive objects are left out of the sum.
int UIPanel::GetAllChildrenDrawCallCount() const {
    size_t count = 0;
    GetGameObject().ForEachComponentInChildren<UIPanel>(
        Inactive::Skip, [&](const UIPanel& panel) { count += panel.mDrawCalls.size(); });
    return static_cast<int>(count);
}

bool UIPanel::IsShowingStatic() const {
    return mBaker && mBaker->IsShowing();
}

}  // namespace ferro
