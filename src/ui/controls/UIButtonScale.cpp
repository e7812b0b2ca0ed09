/*
 * Hover and press events set two flags, and Show turns them into a tween towards the resting scale
 * times a factor. The pressed factor wins over the hovered one. The resting scale is read only
 * once, so scales reached halfway through a tween do not add up.
 */
#include "ui/controls/UIButtonScale.h"

#include "platform/engine/scene/Describe.h"
#include "ui/tween/TransformTweens.h"

namespace ferro {

FERRO_DESCRIBE(UIButtonScale) {
    type.Field<&UIButtonScale::tweenTarget>("tweenTarget")
        .Field<&UIButtonScale::hover>("hover")
        .Field<&UIButtonScale::pressed>("pressed")
        .Field<&UIButtonScale::duration>("duration");
}

void UIButtonScale::OnDisable() {
    mHovered = mPressed = false;
    // Without a resting scale Show has not started a tween yet, and there is nothing to undo.
    if (mRestScale) Show(0);
}

void UIButtonScale::OnHover(bool isOver) {
    mHovered = isOver;
    Show(duration);
}

void UIButtonScale::OnPress(bool isPressed) {
    mPressed = isPressed;
    Show(duration);
}

void UIButtonScale::Show(float seconds) {
    GameObject& object = tweenTarget ? tweenTarget->GetGameObject() : GetGameObject();
    if (object.IsBeingDestroyed()) return;
    if (!mRestScale) mRestScale = object.GetTransform().GetLocalScale();
    const Vector3 factor = mPressed ? pressed : mHovered ? hover : Vector3(1);
    if (const auto tween = TweenScale::Begin(object, seconds, *mRestScale * factor))
        tween->method = TweenType::Sine_EaseInOut;
}

}  // namespace ferro
