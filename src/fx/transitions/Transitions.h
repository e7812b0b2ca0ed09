#pragma once

#include "fx/transitions/Morvane.h"

// The four kinds of screen transition. The runtime's own shaders for them are "B/Transition/Mask", ".../Ripple",
// ".../WaterWave" and ".../Wind".
namespace ferro {

/// The picture burns away, first where the mask is dark. An effect's clip is played in step with it.
struct MaskTransition {
    std::string shader_name;
    std::string mask_name;
    std::string effect_name;
    Color colorA{1, 0, 0};
    Color colorB = Color::Black();
    float colorFactor = 0.04f;
    float brightness = 0.5f;
    float transparentStartPoint = 0.5f;
    Handle<SceneFx> effect;

    void Init(Morvane& host);
    void onScreenObscured(Morvane& host, float progress) const;
};

struct RippleTransition {
    std::string shader_name;
    float speed = 50;
    float amplitude = 100;

    void Init(Morvane& host) const;
    void onScreenObscured(Morvane& host, float progress) const;
};

/// A ring runs out from the middle and leaves the new scene behind it.
struct WaterWaveTransition {
    std::string shader_name;
    float distanceFactor = 60;
    float timeFactor = -30;
    float totalFactor = 1;
    float waveWidth = 0.3f;
    float maxDis = 0;

    void Init(Morvane& host);
    void onScreenObscured(Morvane& host, float progress) const;
};

/// The picture blows away in bands, while an effect moves from `begin` to `end`.
struct WindTransition {
    std::string shader_name;
    float size = 0.3f;
    float height = 100;
    int verticalOrHorizontal = 1;  ///< 1 along y, and else along x.
    std::string effect_name;
    float begin = 0;
    float end = 0;
    Handle<SceneFx> scene_effect;
    bool isReset = false;

    void Init(Morvane& host);
    void onScreenObscured(Morvane& host, float progress);
};

template <class Transition>
std::unique_ptr<MorvaneDelegate> MakeTransition(Transition settings) {
    struct Delegate final : MorvaneDelegate {
        explicit Delegate(Transition settings) : transition(std::move(settings)) {}
        void Init(Morvane& host) override { transition.Init(host); }
        void onScreenObscured(Morvane& host, float progress) override { transition.onScreenObscured(host, progress); }

        Transition transition;
    };
    return std::make_unique<Delegate>(std::move(settings));
}

}  // namespace ferro
