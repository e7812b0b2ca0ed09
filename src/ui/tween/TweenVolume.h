#pragma once

#include "ui/tween/ValueTween.h"

namespace ferro {

/// Of the audio source at or below its object. Without one it says so and disables itself.
class TweenVolume final : public ValueTween<float> {
    FERRO_OBJECT(TweenVolume, UITweener);

public:
    TweenVolume() : ValueTween(1) {}

    static Handle<TweenVolume> Begin(Handle<GameObject> object, float duration, float volume) {
        return BeginTo<TweenVolume>(object, duration, volume);
    }

    float GetValue() const override;
    void SetValue(float volume) override;
};

}  // namespace ferro
