/*
 * Shows a number as the drawn part of a widget and the place of a thumb, and turns the pointer's
 * place back into a share of the same track. The stored number is only clamped; snapping to steps
 * happens on reading, in GetValue. ForceUpdate carries the value to the widgets, and OnEnable
 * repeats it for a value that was set while the bar was inactive.
 */
#include "ui/controls/UIProgressBar.h"

#include "platform/engine/base/Rounding.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIBasicSprite.h"
#include "ui/toolkit/UICamera.h"

namespace ferro {
namespace {

/// Below this the foreground is hidden, since a sliced one would still draw its border.
constexpr float kLeastShownValue = 0.001f;

}  // namespace

FERRO_DESCRIBE(UIProgressBar) {
    type.Field<&UIProgressBar::mValue>("value")
        .Field<&UIProgressBar::mFill>("fillDirection")
        .Field<&UIProgressBar::mThumb>("thumb")
        .Field<&UIProgressBar::mForeground>("foregroundWidget")
        .Field<&UIProgressBar::mBackground>("backgroundWidget")
        .Field<&UIProgressBar::numberOfSteps>("numberOfSteps")
        .Field<&UIProgressBar::onChange>("onChange");
}

void UIProgressBar::OnEnable() {
    if (mStarted) ForceUpdate();
}

void UIProgressBar::OnStart() {
    mStarted = true;
    OnPartsChanged();
    ForceUpdate();
}

// Anchors lay the foreground out after the start, and its border comes with its atlas.
void UIProgressBar::OnLateFrame() {
    if (!mThumb || !mForeground) return;
    // The drawn part is a share of the foreground and keeps up with its size. The thumb has a
    // position, which must be worked out again when the track changes.
    const auto track = GetThumbTrack();
    if (std::exchange(mSeenTrack, track) != track) ForceUpdate();
}

float UIProgressBar::GetValue() const {
    if (numberOfSteps < 2) return Clamp01(mValue);
    // With 5 steps there are 4 gaps: 0.4 becomes 1.6, rounds to 2 and reads as 0.5. A single step
    // would leave no gap to divide by.
    const auto gaps = static_cast<float>(numberOfSteps - 1);
    return std::nearbyint(Clamp01(mValue) * gaps) / gaps;
}

void UIProgressBar::SetValue(float value) {
    const float stored = Clamp01(value), before = GetValue();
    if (std::exchange(mValue, stored) == stored) return;
    // With 5 steps, going from 0.4 to 0.45 reads as 0.5 before and after, so the widgets and
    // onChange are left alone, yet the callback below gets 0.45.
    if (GetValue() != before && mStarted && IsActiveAndEnabled()) {
        ForceUpdate();
        EventDelegate::Execute(onChange);
    }
    mValueChangeCallBack(stored);
}

void UIProgressBar::SetAlpha(float alpha) {
    const Handle<UIWidget> thumb = mThumb ? mThumb->GetComponent<UIWidget>() : Handle<UIWidget>();
    for (const Handle<UIWidget>& widget : {mForeground, mBackground, thumb}) {
        if (widget) widget->SetAlpha(alpha);
    }
}

void UIProgressBar::ForceUpdate() {
    if (!mForeground) return;
    using Sprite = UIBasicSprite;
    const float value = GetValue();
    const Handle<Sprite> sprite = Cast<Sprite>(mForeground);
    PlaceThumb(value);
    if (!sprite || sprite->GetSpriteType() != Sprite::Type::Filled) {
        ShowSpan(0, value);
        mForeground->SetEnabled(value > kLeastShownValue);
        return;
    }
    const Sprite::FillDirection fill = sprite->GetFillDirection();
    // Other fill directions are kept as they are and take only the amount.
    if (fill == Sprite::FillDirection::Horizontal || fill == Sprite::FillDirection::Vertical) {
        sprite->SetFillDirection(IsHorizontal() ? Sprite::FillDirection::Horizontal : Sprite::FillDirection::Vertical);
        sprite->SetInvert(IsInverted());
    }
    sprite->SetFillAmount(value);
}

void UIProgressBar::ShowSpan(float begin, float end) {
    // From right to left, the shares 0 to 0.3 become the region from 0.7 to 1.
    const float low = IsInverted() ? 1 - end : begin, high = IsInverted() ? 1 - begin : end;
    mForeground->SetDrawRegion(IsHorizontal() ? Vector4(low, 0, high, 1) : Vector4(0, low, 1, high));
}

std::pair<Vector3, Vector3> UIProgressBar::GetTrack() const {
    const Corners corners = mForeground->GetLocalCorners();
    const Vector4 border = mForeground->GetBorder();
    Vector3 low = (corners[0] + corners[2]) * 0.5f, high = low;
    const int axis = IsHorizontal() ? 0 : 1;
    // Corner 0 is the low end on both axes and corner 2 the high one. A width from -100 to 100
    // with borders of 10 gives a track from -90 to 90.
    low[axis] = corners[0][axis] + border[axis];
    high[axis] = corners[2][axis] - border[axis + 2];
    return IsInverted() ? std::pair(high, low) : std::pair(low, high);
}

std::pair<Vector3, Vector3> UIProgressBar::GetThumbTrack() const {
    const auto [begin, end] = GetTrack();
    const Matrix4x4 toParent = WexoMath::GetRelativeMatrix(&mForeground->GetTransform(), mThumb->GetParent().Get());
    return {MultiplyPointAffine(toParent, begin), MultiplyPointAffine(toParent, end)};
}

void UIProgressBar::PlaceThumb(float share) {
    // A thumb that carries the foreground would run after itself.
    if (!mThumb || mForeground->GetTransform().IsChildOf(*mThumb)) return;
    const auto [begin, end] = GetThumbTrack();
    const Vector2 place = Lerp(begin, end, share);
    mThumb->SetLocalPosition({RoundEven(place), mThumb->GetLocalPosition().z});
}

std::optional<float> UIProgressBar::GetPointerShare() const {
    if (!mForeground) return std::nullopt;
    const Transform& space = mForeground->GetTransform();
    const std::optional<Vector3> point = UICamera::GetPointOn(space);
    const auto [begin, end] = GetTrack();
    // A track of no length would mean a division by zero. Otherwise the pointer is projected onto
    // the track, so its distance to the side doesn't count: from -90 to 90, a pointer at 0 gives
    // 0.5 and one at 135 gives 1.25.
    if (!point || begin == end) return std::nullopt;
    return glm::dot(space.InverseTransformPoint(*point) - begin, end - begin) / glm::dot(end - begin, end - begin);
}

}  // namespace ferro
