/*
 * Declares two tweens that move a float of a camera, built on ValueTween, which supplies the ends
 * and the blending; each class adds access to its own camera value.
 */
#pragma once

#include "ui/tween/ValueTween.h"

namespace ferro {

class TweenFOV final : public ValueTween<float> {
    FERRO_OBJECT(TweenFOV, UITweener);

public:
    TweenFOV() : ValueTween(45) {}

    static Handle<TweenFOV> Begin(Handle<GameObject> object, float duration, float fieldOfView) {
        return BeginTo<TweenFOV>(object, duration, fieldOfView);
    }

    float GetValue() const override;
    void SetValue(float fieldOfView) override;
};

class TweenOrthoSize final : public ValueTween<float> {
    FERRO_OBJECT(TweenOrthoSize, UITweener);

public:
    // Both ends' initial value comes from here.
    TweenOrthoSize() : ValueTween(1) {}

    static Handle<TweenOrthoSize> Begin(Handle<GameObject> object, float duration, float size) {
        return BeginTo<TweenOrthoSize>(object, duration, size);
    }

    /// `callback` gets the size of each step, before the camera does.
    void UpdateCB(LuaFunction callback) { UpdateEvent = std::move(callback); }

    float GetValue() const override;
    void SetValue(float size) override;

private:
    // Overridden to put the callback between blending the size and setting it.
    void OnUpdate(float factor, bool isFinished) override;

    LuaFunction UpdateEvent;
};

}  // namespace ferro
