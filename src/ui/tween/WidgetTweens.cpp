/*
 * Lets tweens drive the alpha, colour, width and height of widgets. Every read and write looks its
 * target up again, alpha and colour from the object downwards, width and height on the object
 * alone, so no handle is kept between steps. HeadFor reads the present value through GetValue, and
 * each step then arrives in SetValue.
 */
#include "ui/tween/WidgetTweens.h"

#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {

FERRO_DESCRIBE(TweenAlpha) {
    DescribeEnds(type);
}

float TweenAlpha::GetValue() const {
    const Handle<UIRect> rect = GetGameObject().GetComponentInChildren<UIRect>();
    return rect ? rect->GetAlpha() : 1;
}

void TweenAlpha::SetValue(float alpha) {
    if (const Handle<UIRect> rect = GetGameObject().GetComponentInChildren<UIRect>()) rect->SetAlpha(alpha);
}

FERRO_DESCRIBE(TweenColor) {
    DescribeEnds(type);
}

Color TweenColor::GetValue() const {
    const Handle<UIWidget> widget = GetGameObject().GetComponentInChildren<UIWidget>();
    return widget ? widget->GetColor() : Color::White();
}

void TweenColor::SetValue(Color color) {
    if (const Handle<UIWidget> widget = GetGameObject().GetComponentInChildren<UIWidget>()) widget->SetColor(color);
}

FERRO_DESCRIBE(TweenWidth) {
    DescribeEnds(type);
}

float TweenWidth::GetValue() const {
    const Handle<UIWidget> widget = GetComponent<UIWidget>();
    return widget ? widget->GetWidth() : 0;
}

void TweenWidth::SetValue(float width) {
    // Blend hands over fractions: from 100 to 105 at 0.25 gives 101.25, stored as 101. The ends
    // stay unrounded, so the error does not add up over the steps.
    if (const Handle<UIWidget> widget = GetComponent<UIWidget>()) widget->SetWidth(RoundToInt(width));
}

FERRO_DESCRIBE(TweenHeight) {
    DescribeEnds(type);
}

float TweenHeight::GetValue() const {
    const Handle<UIWidget> widget = GetComponent<UIWidget>();
    return widget ? widget->GetHeight() : 0;
}

void TweenHeight::SetValue(float height) {
    if (const Handle<UIWidget> widget = GetComponent<UIWidget>()) widget->SetHeight(RoundToInt(height));
}

}  // namespace ferro
