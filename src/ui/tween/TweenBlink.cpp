/*
 * Tints the sprite and the label of one object as the tween steps, and switches their blink mode
 * on and off with the tween. The widgets are looked up at each call, and one that is missing is
 * skipped.
 */
#include "ui/tween/TweenBlink.h"

#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"

namespace ferro {

FERRO_DESCRIBE(TweenBlink) {
    DescribeEnds(type);
}

template <class Visit>
void TweenBlink::ForEachWidget(const Visit& visit) {
    // The order matters to OnEnable: the widget visited last is the one whose colour stays in
    // backColor.
    if (const Handle<UISprite> sprite = GetComponent<UISprite>()) visit(*sprite);
    if (const Handle<UILabel> label = GetComponent<UILabel>()) visit(*label);
}

Color TweenBlink::GetValue() const {
    if (const Handle<UISprite> sprite = GetComponent<UISprite>()) return sprite->GetColor();
    const Handle<UILabel> label = GetComponent<UILabel>();
    return label ? label->GetColor() : Color::Black();
}

void TweenBlink::SetValue(Color color) {
    ForEachWidget([&](UIWidget& widget) { widget.SetColor(color); });
}

void TweenBlink::OnEnable() {
    UITweener::OnEnable();
    // The colour has to be taken here, before a step writes over it.
    ForEachWidget([this](auto& widget) {
        backColor = widget.GetColor();
        widget.SetBlink(true);
    });
}

void TweenBlink::OnDisable() {
    UITweener::OnDisable();
    ForEachWidget([this](auto& widget) {
        widget.SetBlink(false);
        widget.SetColor(backColor);
    });
}

}  // namespace ferro
