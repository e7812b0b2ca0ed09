/*
 * Scrolls by moving its own transform and shifting the panel's clip offset the other way, both in
 * MoveRelative, where drags, glides, the wheel and the scroll bars end up. GetRange measures how
 * far the content may still go, and the limits and the bars are derived from it. OnLateFrame takes
 * up the user's changes of the bars, then glides or springs, then writes the bars back. mSettled
 * lets a view at rest skip the measuring, so whatever starts a movement must clear it.
 */
#include "ui/controls/UIScrollView.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "ui/controls/UISlider.h"
#include "ui/toolkit/UICamera.h"

namespace ferro {
namespace {

/// Beyond its bounds the content follows the finger by this share, and a glide slows down at this rate.
constexpr float kOverdragShare = 0.5f;
constexpr float kOverdragFriction = 30;
constexpr float kTolerance = 0.01f;
constexpr float kBarFadesPerSecond = 5;

}  // namespace

FERRO_DESCRIBE(UIScrollView) {
    type.Field<&UIScrollView::movement>("movement")
        .Field<&UIScrollView::dragEffect>("dragEffect")
        .Field<&UIScrollView::restrictWithinPanel>("restrictWithinPanel")
        .Field<&UIScrollView::disableDragIfFits>("disableDragIfFits")
        .Field<&UIScrollView::friction>("friction")
        .Field<&UIScrollView::scrollWheelDistance>("scrollWheelDistance")
        .Field<&UIScrollView::horizontalScrollBar>("horizontalScrollBar")
        .Field<&UIScrollView::verticalScrollBar>("verticalScrollBar")
        .Field<&UIScrollView::showScrollBars>("showScrollBars");
    type.Message<&UIScrollView::ResetPosition>("ResetPosition");
}

void UIScrollView::OnCreate() {
    if (!GetPanel()) GetGameObject().AddComponent<UIPanel>()->SetClipping(UIPanel::Clipping::SoftClip);
    // So a view at rest measures nothing.
    mGeometrySubscription = GetPanel()->onGeometryUpdated.Subscribe([this] { mSettled = false; });
}

void UIScrollView::OnDisable() {
    mPressed = false;
    mMomentum.Stop();
    mWheelRest = {};
    // Press ignores a release while the view is disabled, so the flag would otherwise stay set.
    if (GetPanel()) GetPanel()->isDragged = false;
}

UIScrollView::Range UIScrollView::GetRange() const {
    const UIPanel& panel = *GetPanel();
    const Vector4 region = panel.GetFinalClipRegion();
    const Vector2 margin = panel.GetClipping() == UIPanel::Clipping::SoftClip ? panel.GetClipSoftness() : Vector2();
    const Vector2 view = glm::max(Vector2(region.z, region.w) - margin * 2.f, Vector2(1));
    const Bounds content = WexoMath::CalculateRelativeWidgetBounds(GetTransform());
    // At least the view's size, so that content that fits gets the same start and end, and a share
    // of 1.
    const Vector2 size = glm::max(Vector2(content.GetSize()), view);

    const Vector2 toTopLeft(-1, 1);
    const Vector2 viewCorner = Vector2(region) + view * 0.5f * toTopLeft;
    // Carries the content's top left corner to the view's. With 1000 of content in a view 300
    // high, scrolled by 200, the vertical offsets are -200 and 500 and the share is 0.3.
    // Horizontally the end lies on the negative side.
    const Vector2 toStart = viewCorner - (Vector2(content.center) + Vector2(content.extents) * toTopLeft);
    return {toStart * GetAxes(), (toStart + (size - view) * toTopLeft) * GetAxes(), view / size};
}

Vector2 UIScrollView::GetExcess() const {
    if (!restrictWithinPanel || !mWasMoved) return {};
    const auto [toStart, toEnd, shownShare] = GetRange();
    // Zero stays zero between the two limits and otherwise becomes the nearer one: limits of 40
    // and 740 give 40. They are sorted because horizontally the end is the smaller number.
    const Vector2 excess = glm::clamp(Vector2(), glm::min(toStart, toEnd), glm::max(toStart, toEnd));
    return excess * Vector2(glm::greaterThan(glm::abs(excess), Vector2(kTolerance)));
}

void UIScrollView::MoveRelative(Vector2 offset) {
    const Handle<UIPanel> panel = GetPanel();
    if (!panel || offset == Vector2()) return;
    Transform& transform = GetTransform();
    const Vector3 inParent = transform.GetLocalRotation() * (Vector3(offset, 0) * transform.GetLocalScale());
    transform.SetLocalPosition(transform.GetLocalPosition() + inParent);
    mSettled = false;
    mWasMoved = true;
    panel->SetClipOffset(panel->GetClipOffset() - offset);
}

void UIScrollView::SetDragAmount(Vector2 amount) {
    if (!GetPanel()) return;
    mMomentum.Stop();
    mWheelRest = {};
    // Marks the bars as unwritten, so that their old values are not taken for the user's. mSettled
    // is cleared here as well, because MoveRelative returns early on an offset of zero.
    mBarValues = {-1, -1};
    mSettled = false;
    const Range range = GetRange();
    MoveRelative(glm::mix(range.toStart, range.toEnd, Vector2(Clamp01(amount.x), Clamp01(amount.y))));
}

// Moving the content by 10 lowers both the local point and the clip offset by 10, so a pointer at
// rest keeps giving the same result.
std::optional<Vector2> UIScrollView::GetPointer() const {
    const std::optional<Vector3> point = UICamera::GetPointOn(GetTransform());
    if (!point || !GetPanel()) return std::nullopt;
    // From the clip region, which stands still.
    return Vector2(GetTransform().InverseTransformPoint(*point)) - GetPanel()->GetClipOffset();
}

void UIScrollView::Press(bool pressed) {
    if (!IsActiveAndEnabled() || !GetPanel()) return;
    const UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    if (pressed) {
        const std::optional<Vector2> pointer = GetPointer();
        if (!pointer || (disableDragIfFits && GetRange().toStart == GetRange().toEnd)) return;
        // The latest finger takes over.
        mPointerId = touch ? touch->id : 0;
        mGrabPoint = *pointer;
        mMomentum.Stop();
        mWheelRest = {};
    } else {
        // Another finger's release doesn't count while the one that holds the content is still
        // down.
        if (!mPressed || (touch && touch->id != mPointerId && UICamera::GetTouch(mPointerId))) return;
        // OnLateFrame tracks only while pressed, so the last steps are taken into account here,
        // before the glide.
        mMomentum.Track(Time::GetUnscaledDeltaTime());
        if (dragEffect == DragEffect::None) mMomentum.Stop();
    }
    mPressed = pressed;
    mSettled = false;
    GetPanel()->isDragged = pressed;
}

void UIScrollView::Drag(Vector2 /*delta*/) {
    const std::optional<Vector2> pointer = GetPointer();
    if (!mPressed || !pointer || (UICamera::currentTouch && UICamera::currentTouch->id != mPointerId)) return;
    const Vector2 step = (*pointer - std::exchange(mGrabPoint, *pointer)) * GetAxes();
    mMomentum.AddStep(step);
    MoveRelative(step);

    // Without a spring the whole excess is taken back at once. With it, a step of -10 from 40
    // beyond the start leaves an excess of 50, which is clamped to 10 and halved, so the content
    // moves by 5. A step back towards the bounds clamps to 0 and is not resisted.
    const Vector2 excess = GetExcess();
    if (dragEffect != DragEffect::MomentumAndSpring) return MoveRelative(excess);
    // Only what this step has gone beyond the bounds is resisted.
    MoveRelative(glm::clamp(excess, glm::min(-step, Vector2()), glm::max(-step, Vector2())) * (1 - kOverdragShare));
}

void UIScrollView::Scroll(float delta) {
    if (!IsActiveAndEnabled() || mPressed) return;
    // Coast spends this over the next frames. A positive delta moves the content towards its
    // start: at a distance of 600, 0.1 is 60 to the right or 60 down.
    mWheelRest += (movement == Movement::Horizontal ? Vector2(delta, 0) : Vector2(0, -delta)) * scrollWheelDistance;
    mSettled = false;
}

void UIScrollView::OnLateFrame() {
    if (!GetPanel()) return;
    const float seconds = Time::GetUnscaledDeltaTime();
    // Comes before the early return, since a bar doesn't tell the view that the user has moved it,
    // and before the bars are written, which would overwrite that change.
    FollowScrollBars();
    if (std::exchange(mSettled, true) && !mPressed) return;
    mPressed ? mMomentum.Track(seconds) : Coast(seconds);
    UpdateScrollBars(seconds);
}

void UIScrollView::Coast(float seconds) {
    const bool springs = dragEffect == DragEffect::MomentumAndSpring;
    const Vector2 wheelStep = Momentum::SpringStep(mWheelRest, seconds);
    mWheelRest -= wheelStep;
    MoveRelative(wheelStep + mMomentum.Glide(seconds, GetExcess() == Vector2() ? friction : kOverdragFriction));

    const Vector2 excess = GetExcess();
    // At a bound the rest of the wheel's way is dropped. A frame with a wheel step also goes back
    // at once, so the spring is left to drags and glides.
    if (excess != Vector2()) mWheelRest = {};
    if (!springs) mMomentum.StopAlong(excess);
    MoveRelative(springs && wheelStep == Vector2() ? Momentum::SpringStep(excess, seconds) : excess);
    // A frame of no length moves nothing, and is no reason to come to rest.
    if (mMomentum.IsMoving() || mWheelRest != Vector2() || excess != Vector2()) mSettled = false;
}

void UIScrollView::FollowScrollBars() {
    const Handle<UIProgressBar> bars[] = {horizontalScrollBar, verticalScrollBar};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        // A negative entry means that the bar has not been written yet, so its value is not the
        // user's. The view wakes up to write it.
        if (mBarValues[axis] < 0) mSettled = false;
        const float value = bars[axis]->GetValue();
        if (mBarValues[axis] < 0 || value == mBarValues[axis]) continue;
        const Range range = GetRange();
        Vector2 offset;
        offset[axis] = Lerp(range.toStart[axis], range.toEnd[axis], value);
        mMomentum.Stop();
        mWheelRest = {};
        mSettled = false;
        MoveRelative(offset);
    }
}

void UIScrollView::UpdateScrollBars(float seconds) {
    const Handle<UIProgressBar> bars[] = {horizontalScrollBar, verticalScrollBar};
    if (!bars[0] && !bars[1]) return;
    const Range range = GetRange();
    for (int axis = 0; axis < 2; ++axis) {
        const Handle<UIProgressBar> bar = bars[axis];
        if (!bar) continue;
        const bool isNew = mBarValues[axis] < 0;
        if (const Handle<UIScrollBar> sized = Cast<UIScrollBar>(bar)) sized->SetBarSize(range.shownShare[axis]);

        if (showScrollBars != ShowCondition::Always) {
            const bool wanted = showScrollBars == ShowCondition::OnlyIfNeeded || mPressed || mMomentum.IsMoving();
            const float goal = wanted && range.shownShare[axis] < 1 ? 1 : 0;
            // A bar not yet written jumps to its goal; otherwise a full fade takes 0.2 seconds.
            const float reach = isNew ? 1 : seconds * kBarFadesPerSecond;
            bar->SetAlpha(std::clamp(goal, bar->GetAlpha() - reach, bar->GetAlpha() + reach));
            // Without a foreground GetAlpha stays at 1, and waiting for 0 would keep the view
            // awake for good.
            if (bar->GetForegroundWidget() && bar->GetAlpha() != goal) mSettled = false;
        }

        bar->SetValue(InverseLerp(range.toStart[axis], range.toEnd[axis], 0));
        // Read back because a bar with steps snaps, and the unsnapped number would look like a
        // change by the user in the next frame. Listeners run inside SetValue and may have
        // destroyed the bar.
        if (bar) mBarValues[axis] = bar->GetValue();
    }
}

}  // namespace ferro
