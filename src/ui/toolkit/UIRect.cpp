/*
 * Works out where a UI rectangle's edges lie from the objects they are tied to, and its final
 * alpha from the rectangles above it. A step enters at UpdateRectAnchors, which brings the targets
 * up to date and then calls the subclass's OnAnchor; GetAnchoredEdges gives the wanted edges. The
 * parent and the final alpha are cached: a hash of the ancestors tells when the parent is stale,
 * and one counter shared by all rectangles makes every cached alpha stale at once. So a change of
 * alpha or parent must advance that counter.
 */
#include "ui/toolkit/UIRect.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoMath.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr UIRect::Side kSides[] = {UIRect::kLeft, UIRect::kRight, UIRect::kBottom, UIRect::kTop};
/// Where each side stands among left, bottom, right, top.
constexpr int kEdgeOfSide[] = {0, 2, 1, 3};
constexpr int kShortPathAncestors = 6;

/// On an object that has both, the widget lies inside the panel.
UIRect* FindInnermostRect(const GameObject& object) {
    UIRect* panel = nullptr;
    for (Component* component : object.GetAllComponents()) {
        UIRect* rect = Cast<UIRect>(component);
        if (!rect || rect->IsBeingDestroyed()) continue;
        // A widget ends the search, while a panel is only remembered, so the order of the
        // components does not matter.
        if (!rect->Is<UIPanel>()) return rect;
        panel = rect;
    }
    return panel;
}

}  // namespace

FERRO_DESCRIBE(UIRect) {
    type.Field<&UIRect::anchorType>("anchorType")
        .Field<&UIRect::updateAnchors>("updateAnchors")
        .Field<&UIRect::mLeftAnchor>("leftAnchor")
        .Field<&UIRect::mRightAnchor>("rightAnchor")
        .Field<&UIRect::mBottomAnchor>("bottomAnchor")
        .Field<&UIRect::mTopAnchor>("topAnchor");
}

void UIRect::AnchorPoint::Describe(FieldList<AnchorPoint>& fields) {
    fields.Field<&AnchorPoint::target>("target")
        .Field<&AnchorPoint::relative>("relative")
        .Field<&AnchorPoint::absolute>("absolute");
}

void UIRect::OnCreate() {
    ForgetParentsBelow();
}

void UIRect::OnEnable() {
    // After this switch the rectangle is laid out once for each enabling, and no longer in every
    // new frame, until OnUpdate is set again.
    if (anchorType != AnchorType::None && updateAnchors == AnchorUpdate::OnUpdate) {
        updateAnchors = AnchorUpdate::OnEnable;
    }
    if (updateAnchors == AnchorUpdate::OnEnable) ResetAnchors();
    // At the first enabling mStarted is still false, and OnStart runs OnInit instead.
    if (mStarted) OnInit();
}

void UIRect::OnStart() {
    if (!std::exchange(mStarted, true)) OnInit();
}

void UIRect::OnDestroy() {
    // Needed when only this component goes and its object stays: the rectangles below would
    // otherwise keep it as their cached parent.
    if (!GetGameObject().IsBeingDestroyed()) ForgetParentsBelow();
    ClearAnchor();
    // The callback is taken out before it runs, so it cannot be called a second time.
    if (const auto callback = std::exchange(OnDestroyCallback, {})) callback();
}

void UIRect::ForgetParentsBelow() {
    GetGameObject().ForEachComponentInChildren<UIRect>(Inactive::Include, [](const UIRect& rect) {
        rect.mParentKnown = false;
        rect.mReparented = true;
    });
    AlphaHasChanged();
}

// The scene announces no change of parent, but each one changes the version of every transform below it.
void UIRect::CheckAncestry() const {
    constexpr uint64_t kMixer = 0x9e3779b97f4a7c15;
    const uint64_t version = GetTransform().GetVersion();
    // While the version stays the same, a call costs one comparison and the walk up the ancestors
    // is skipped.
    if (std::exchange(mAncestryVersion, version) == version) return;
    uint64_t ancestry = 1;
    for (const Transform* above = &GetTransform(); above; above = above->GetParent().Get()) {
        // Multiplying after each addition makes the order of the ancestors count: ids 1, 2 give
        // 2k²+2k, but 2, 1 give 3k²+k, with k the mixer. Overflow just wraps, as the type is
        // unsigned.
        ancestry = (ancestry + static_cast<uint32_t>(above->GetInstanceId())) * kMixer;
    }
    if (std::exchange(mAncestry, ancestry) == ancestry) return;
    mParentKnown = false;
    // This stays set until NoticeNewParent takes it, so a lookup through GetParentRect in between
    // does not swallow the notice.
    mReparented = true;
    AlphaHasChanged();
}

void UIRect::NoticeNewParent() {
    CheckAncestry();
    if (std::exchange(mReparented, false)) ParentHasChanged();
}

void UIRect::ParentHasChanged() {
    mParentKnown = false;
    AlphaHasChanged();
}

Handle<UIRect> UIRect::GetParentRect() const {
    CheckAncestry();
    // Set before the search, so that "no parent" is remembered too and not searched for at each
    // call.
    if (std::exchange(mParentKnown, true)) return mParentRect;
    // A widget belongs first to a panel on its own object. A panel skips this step, or it would
    // find itself.
    mParentRect = Is<UIPanel>() ? nullptr : GetComponent<UIPanel>();
    for (Handle<Transform> above = GetTransform().GetParent(); above && !mParentRect; above = above->GetParent()) {
        mParentRect = FindInnermostRect(above->GetGameObject());
    }
    return mParentRect;
}

float UIRect::CalculateFinalAlpha() const {
    const UIRect* parent = GetParentRect().Get();
    mFinalAlpha = Clamp01(GetAlpha()) * (parent ? parent->GetFinalAlpha() : 1);
    // Stored last, because the search for a parent, here or further up, may itself advance the
    // epoch. An earlier copy would make the fresh result look stale.
    mAlphaEpoch = gAlphaEpoch;
    return mFinalAlpha;
}

void UIRect::Invalidate(bool includeChildren) {
    if (!includeChildren) return OnInvalidate();
    GetGameObject().ForEachComponentInChildren<UIRect>(Inactive::Skip, [](UIRect& rect) { rect.OnInvalidate(); });
}

Handle<UIRoot> UIRect::GetRoot() const {
    return GetGameObject().GetComponentInParent<UIRoot>(Inactive::Include);
}

Handle<Camera> UIRect::GetAnchorCamera() const {
    const Handle<UIRoot> root = GetRoot();
    const Handle<Camera> camera = root ? root->GetCamera() : nullptr;
    return camera ? camera : WexoTools::FindCameraForLayer(GetGameObject().GetLayer());
}

Corners UIRect::GetWorldCorners() const {
    Corners corners = GetLocalCorners();
    for (Vector3& corner : corners) corner = GetTransform().TransformPoint(corner);
    return corners;
}

Vector4 UIRect::GetSides(const Transform* relativeTo) const {
    return WexoMath::GetEdges(GetLocalCorners(), WexoMath::GetRelativeMatrix(&GetTransform(), relativeTo));
}

// The result refers to a member that the next call overwrites. For C below B below A the text
// grows from the end: "C", "B->C", "A->B->C".
const std::string& UIRect::PrintTransformPath(bool allAncestors) {
    transformPath = GetName();
    Handle<Transform> above = GetTransform().GetParent();
    for (int count = 0; above && (allAncestors || count < kShortPathAncestors); ++count, above = above->GetParent()) {
        transformPath.insert(0, above->GetName() + "->");
    }
    return transformPath;
}

std::shared_ptr<UIRect::AnchorPoint> UIRect::*UIRect::AnchorField(Side side) {
    // Indexed by Side, so the order here must follow that enum.
    return std::array{&UIRect::mLeftAnchor, &UIRect::mRightAnchor, &UIRect::mBottomAnchor, &UIRect::mTopAnchor}[side];
}

const std::shared_ptr<UIRect::AnchorPoint>& UIRect::GetAnchor(Side side) {
    // A point made here starts at the matching edge, 0 for left and bottom and 1 for right and
    // top, and has no target, so it ties nothing yet.
    std::shared_ptr<AnchorPoint>& anchor = this->*AnchorField(side);
    if (!anchor)
        anchor = std::make_shared<AnchorPoint>(AnchorPoint{.relative = side == kRight || side == kTop ? 1.f : 0.f});
    return anchor;
}

void UIRect::AnchorTo(Handle<Transform> target, int left, int bottom, int right, int top) {
    *GetAnchor(kLeft) = {target, 0, left};
    *GetAnchor(kBottom) = {target, 0, bottom};
    *GetAnchor(kRight) = {target, 1, right};
    *GetAnchor(kTop) = {target, 1, top};
    // Must come before UpdateAnchors, which does nothing while the type is None.
    anchorType = AnchorType::Unified;
    UpdateAnchors();
    // Besides the layout just done, this asks for one more at the next step, whatever the update
    // mode.
    ResetAnchors();
}

bool UIRect::IsAnchoredAt(Side side) const {
    const AnchorPoint* anchor = (this->*AnchorField(side)).get();
    return anchorType != AnchorType::None && anchor && anchor->target;
}

void UIRect::ClearAnchor() {
    if (!autoClearAnchor) return;
    for (const Side side : kSides) {
        std::shared_ptr<AnchorPoint>& anchor = this->*AnchorField(side);
        if (anchor && !anchor->target) anchor.reset();
    }
}

void UIRect::ResetAnchors() {
    mAnchorsDue = true;
}

void UIRect::UpdateAnchors() {
    if (anchorType != AnchorType::None) LayOut(Time::GetFrameCount());
}

void UIRect::UpdateRectAnchors(int frame) {
    if (anchorType == AnchorType::None) return;
    // The request is used up here, so ResetAnchors called during the layout counts for the next
    // step.
    const bool due = std::exchange(mAnchorsDue, false);
    // With OnUpdate, the first call in a frame lays out and later ones do not, unless a layout was
    // asked for: several rectangles may be tied to this one, and each steps it. In the other modes
    // only a request counts.
    if (updateAnchors == AnchorUpdate::OnUpdate ? std::exchange(mAnchorFrame, frame) != frame || due : due)
        LayOut(frame);
}

void UIRect::LayOut(int frame) {
    // Anchors may lead round in a circle.
    if (mLayingOut || !CanBeAnchored() || (!IsAnchoredHorizontally() && !IsAnchoredVertically())) return;
    // If A is tied to B and B to A, A sets this flag and steps B, B steps A, and A returns at
    // once.
    mLayingOut = true;
    Guarded("anchors", [&] {
        for (const Side side : kSides) {
            if (!IsAnchoredAt(side)) continue;
            // Targets go first, because OnAnchor would otherwise work from the places they had
            // before this frame. A disabled target is not stepped and counts where it is.
            if (const Handle<UIRect> target = GetAnchor(side)->target->GetComponent<UIRect>()) {
                if (target->WidgetActived()) target->UpdateRectAnchors(frame);
            }
        }
        OnAnchor();
    });
    mLayingOut = false;
}

// The side must have an anchor with a live target; both callers test IsAnchoredAt first. The
// anchor's absolute offset is left to them.
float UIRect::GetTargetEdge(Side side, const Transform* space) const {
    const AnchorPoint& anchor = *(this->*AnchorField(side));
    const Transform& target = *anchor.target;
    // Left and right give 0, the x axis; bottom and top give 1, the y axis.
    const int axis = kEdgeOfSide[side] % 2;

    Vector4 edges;
    if (const Handle<UIRect> rect = target.GetComponent<UIRect>()) {
        edges = rect->GetSides(space);
    } else if (const Handle<Camera> camera = target.GetComponent<Camera>()) {
        edges = WexoMath::GetEdges(WexoMath::GetViewCorners(*camera, GetTransform()),
                                   WexoMath::GetRelativeMatrix(&GetTransform(), space));
    } else {
        // An object that another camera shows counts where it appears on the screen.
        const Handle<Camera> own = GetAnchorCamera();
        const Handle<Camera> other = WexoTools::FindCameraForLayer(target.GetGameObject().GetLayer());
        // A plain object is a single point, so its position is returned directly and the anchor's
        // relative value plays no part.
        if (!own || !other || own == other) return WexoMath::GetRelativeMatrix(&target, space)[3][axis];
        const Vector2 seenAt = other->WorldToViewportPoint(target.GetPosition());
        // Taking this rectangle's own depth puts the point at its distance from the camera, which
        // matters under a perspective view.
        const float distance = own->WorldToViewportPoint(GetTransform().GetPosition()).z;
        const Vector3 point = own->ViewportToWorldPoint({seenAt, distance});
        return (space ? space->InverseTransformPoint(point) : point)[axis];
    }
    // With edges at 100 and 300, a relative value of 0.25 gives 100 + 200 * 0.25 = 150.
    return edges[axis] + (edges[axis + 2] - edges[axis]) * anchor.relative;
}

Vector4 UIRect::GetAnchoredEdges(const Transform* space, Vector4 current) const {
    for (const Side side : kSides) {
        if (!IsAnchoredAt(side)) continue;
        current[kEdgeOfSide[side]] = GetTargetEdge(side, space) + (this->*AnchorField(side))->absolute;
    }
    return current;
}

void UIRect::FitAnchorsTo(const Transform* space, Vector4 edges, bool horizontal, bool vertical) {
    for (const Side side : kSides) {
        if (!IsAnchoredAt(side) || !(side == kLeft || side == kRight ? horizontal : vertical)) continue;
        // The inverse of GetAnchoredEdges, rounded to a whole number with halves going up: a
        // wanted edge of 120.4 against a target edge of 100 gives 20, and a difference of -2.5
        // gives -2. A point shared with another rectangle changes for both.
        GetAnchor(side)->absolute = FloorToInt(edges[kEdgeOfSide[side]] - GetTargetEdge(side, space) + 0.5f);
    }
}

}  // namespace ferro
