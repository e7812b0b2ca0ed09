/*
 * Lets the user drag a progress bar's value. OnPartsChanged puts a grip on the slider and its
 * widgets, and the grips pass presses and drags on. Press decides whether the handle is held or
 * the value jumps to the pointer, and FollowPointer turns the pointer's share into a value. The
 * scroll bar reuses this with a handle that has a length.
 */
#include "ui/controls/UISlider.h"

#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

/// Hands the events of one of a slider's parts to it. It leaves the part's event listener to the scripts.
class SliderGrip final : public FerroBehaviour, public UIEventHandler {
    FERRO_OBJECT(SliderGrip, FerroBehaviour);

public:
    Handle<UISlider> slider;

private:
    bool IsInUse() const { return slider && slider->IsActiveAndEnabled(); }
    void OnPress(bool pressed) override {
        if (IsInUse()) slider->Press(GetGameObject(), pressed);
    }
    void OnDrag(Vector2 /*delta*/) override {
        if (IsInUse()) slider->FollowPointer();
    }
};

FERRO_DESCRIBE(SliderGrip) {}

FERRO_DESCRIBE(UISlider) {}

void UISlider::OnPartsChanged() {
    const Handle<Component> parts[] = {this, GetBackgroundWidget(), GetForegroundWidget(), GetThumb()};
    for (const Handle<Component>& part : parts) {
        if (part) part->GetGameObject().GetOrAddComponent<SliderGrip>()->slider = this;
    }
}

bool UISlider::GrabsHandle(const GameObject& pressed, float /*share*/) const {
    return GetThumb().Get() == &pressed.GetTransform();
}

void UISlider::Press(const GameObject& part, bool pressed) {
    if (!pressed) {
        if (const auto finished = onDragFinished) finished();
        return;
    }
    const std::optional<float> share = GetPointerShare();
    const bool grabbed = share && GrabsHandle(part, *share);
    // Keeps the handle from jumping under the pointer. Held at 0.53 with its middle at 0.5, the
    // offset is -0.03, so a drag to 0.63 puts it at 0.6.
    mGrabOffset = grabbed ? ValueToShare(GetValue()) - *share : 0;
    if (!grabbed) FollowPointer();
}

void UISlider::FollowPointer() {
    if (const std::optional<float> share = GetPointerShare()) SetValue(ShareToValue(*share + mGrabOffset));
}

FERRO_DESCRIBE(UIScrollBar) {
    type.Field<&UIScrollBar::mSize>("barSize");
}

void UIScrollBar::SetBarSize(float size) {
    if (std::exchange(mSize, Clamp01(size)) != Clamp01(size)) ForceUpdate();
}

void UIScrollBar::ForceUpdate() {
    if (!GetForegroundWidget()) return;
    const float middle = ValueToShare(GetValue());
    ShowSpan(middle - mSize * 0.5f, middle + mSize * 0.5f);
    PlaceThumb(middle);
}

float UIScrollBar::ShareToValue(float share) const {
    // The middle of a handle of 0.2 runs from 0.1 to 0.9, which become 0 and 1. A handle of full
    // length has no room to move and keeps the value.
    return mSize < 1 ? (share - mSize * 0.5f) / (1 - mSize) : GetValue();
}

bool UIScrollBar::GrabsHandle(const GameObject& pressed, float share) const {
    // A press on the drawn handle holds it too, not just one on the thumb's object.
    return UISlider::GrabsHandle(pressed, share) || std::abs(share - ValueToShare(GetValue())) <= mSize * 0.5f;
}

}  // namespace ferro
