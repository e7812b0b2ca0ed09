/*
 * Moves a target with the pointer that pressed this object, then lets it glide and brings it back
 * within the panel. OnPress takes hold, OnDrag moves the target and feeds the momentum, and
 * OnLateFrame tracks the speed while it is held and coasts afterwards. Points and offsets are in
 * the space of the target's parent, so they can be added to its local position.
 */
#include "ui/controls/UIDragObject.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"

namespace ferro {
namespace {

constexpr float kTolerance = 0.01f;

int CurrentPointerId() {
    return UICamera::currentTouch ? UICamera::currentTouch->id : 0;
}

}  // namespace

FERRO_DESCRIBE(UIDragObject) {
    type.Field<&UIDragObject::target>("target")
        .Field<&UIDragObject::restrictWithinPanel>("restrictWithinPanel")
        .Field<&UIDragObject::panelRegion>("panelRegion")
        .Field<&UIDragObject::dragMovement>("dragMovement")
        .Field<&UIDragObject::dragEffect>("dragEffect")
        .Field<&UIDragObject::friction>("friction");
}

void UIDragObject::OnDisable() {
    mPointerId.reset();
    mMomentum.Stop();
}

std::optional<Vector2> UIDragObject::GetPointer() const {
    const std::optional<Vector3> point = target ? UICamera::GetPointOn(*target) : std::nullopt;
    if (!point) return std::nullopt;
    return target->GetParent() ? target->GetParent()->InverseTransformPoint(*point) : *point;
}

Vector2 UIDragObject::GetExcess() const {
    const Handle<Transform> parent = target->GetParent();
    if (!restrictWithinPanel || !parent) return {};
    const Handle<UIPanel> panel = panelRegion ? panelRegion : UIPanel::Find(*parent);
    if (!panel) return {};
    const Bounds bounds = WexoMath::CalculateRelativeWidgetBounds(parent.Get(), *target);
    const Vector4 area = panel->GetSides(parent.Get());
    const Vector2 excess =
        WexoMath::ConstrainRect(bounds.GetMin(), bounds.GetMax(), {area.x, area.y}, {area.z, area.w});
    // Clears the axes that are locked or nearly in place: with a dragMovement of (1, 0), an excess
    // of (3, 5) becomes (3, 0).
    return excess * Vector2(glm::greaterThan(glm::abs(excess * Vector2(dragMovement)), Vector2(kTolerance)));
}

void UIDragObject::Move(Vector2 offset) {
    if (offset != Vector2()) target->SetLocalPosition(target->GetLocalPosition() + Vector3(offset, 0));
}

void UIDragObject::OnPress(bool pressed) {
    if (pressed) {
        const std::optional<Vector2> pointer = GetPointer();
        // A second pointer cannot take over a drag; the first keeps it until its own release.
        if (!pointer || mPointerId) return;
        mPointerId = CurrentPointerId();
        mGrabPoint = *pointer;
        mMomentum.Stop();
    } else if (mPointerId == CurrentPointerId()) {
        mPointerId.reset();
        // Takes in the steps since the last late frame, because OnLateFrame stops tracking once
        // the pointer is gone.
        mMomentum.Track(Time::GetUnscaledDeltaTime());
        if (dragEffect == DragEffect::None) mMomentum.Stop();
        // Set even without momentum, as the target may still have to be brought back inside.
        mCoasting = true;
    }
}

void UIDragObject::OnDrag(Vector2 /*delta*/) {
    const std::optional<Vector2> pointer = GetPointer();
    if (!pointer || mPointerId != CurrentPointerId()) return;
    const Vector2 step = (*pointer - std::exchange(mGrabPoint, *pointer)) * Vector2(dragMovement);
    mMomentum.AddStep(step);
    Move(step);
    // Only the spring lets the target stay outside while it is dragged.
    if (dragEffect != DragEffect::MomentumAndSpring) Move(GetExcess());
}

void UIDragObject::OnLateFrame() {
    const float seconds = Time::GetUnscaledDeltaTime();
    if (mPointerId) return mMomentum.Track(seconds);
    if (!mCoasting || !target) return;
    Move(mMomentum.Glide(seconds, friction));
    const Vector2 excess = GetExcess();
    mMomentum.StopAlong(excess);
    Move(dragEffect == DragEffect::MomentumAndSpring ? Momentum::SpringStep(excess, seconds) : excess);
    // The excess is the one from before the correction, so coasting ends only in a frame that
    // found nothing to correct.
    mCoasting = mMomentum.IsMoving() || excess != Vector2();
}

}  // namespace ferro
