#pragma once

#include "ui/tween/ValueTween.h"

namespace ferro {

/// Of the widget or panel on its object, or else of the first one below.
class TweenAlpha final : public ValueTween<float> {
    FERRO_OBJECT(TweenAlpha, UITweener);

public:
    TweenAlpha() : ValueTween(1) {}

    static Handle<TweenAlpha> Begin(Handle<GameObject> object, float duration, float alpha) {
        return BeginTo<TweenAlpha>(object, duration, alpha);
    }

    float GetValue() const override;
    void SetValue(float alpha) override;

private:
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(Lerp(from, to, factor)); }
};

/// Of the widget on its object, or else of the first one below.
class TweenColor final : public ValueTween<Color> {
    FERRO_OBJECT(TweenColor, UITweener);

public:
    TweenColor() : ValueTween(Color::White()) {}

    static Handle<TweenColor> Begin(Handle<GameObject> object, float duration, Color color) {
        return BeginTo<TweenColor>(object, duration, color);
    }

    Color GetValue() const override;
    void SetValue(Color color) override;

private:
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(Lerp(from, to, factor)); }
};

/// The two sizes are those of the widget on the object, and are rounded.
class TweenWidth final : public ValueTween<float> {
    FERRO_OBJECT(TweenWidth, UITweener);

public:
    TweenWidth() : ValueTween(100) {}

    static Handle<TweenWidth> Begin(Handle<GameObject> object, float duration, float width) {
        return BeginTo<TweenWidth>(object, duration, width);
    }

    float GetValue() const override;
    void SetValue(float width) override;
};

class TweenHeight final : public ValueTween<float> {
    FERRO_OBJECT(TweenHeight, UITweener);

public:
    TweenHeight() : ValueTween(100) {}

    static Handle<TweenHeight> Begin(Handle<GameObject> object, float duration, float height) {
        return BeginTo<TweenHeight>(object, duration, height);
    }

    float GetValue() const override;
    void SetValue(float height) override;
};

}  // namespace ferro
