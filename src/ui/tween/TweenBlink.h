#pragma once

#include "ui/tween/ValueTween.h"

namespace ferro {

/// A colour tween that keeps the sprite and the label of its object in their blink mode while it runs, and gives them
/// their colour back when it stops: with both, that of the label.
class TweenBlink final : public ValueTween<Color> {
    FERRO_OBJECT(TweenBlink, UITweener);

public:
    TweenBlink() : ValueTween(Color::Black()) {}

    static Handle<TweenBlink> Begin(Handle<GameObject> object, float duration, Color color) {
        return BeginTo<TweenBlink>(object, duration, color);
    }

    Color GetValue() const override;
    void SetValue(Color color) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(Lerp(from, to, factor)); }

    template <class Visit>
    void ForEachWidget(const Visit& visit);

    Color backColor = Color::White();
};

}  // namespace ferro
