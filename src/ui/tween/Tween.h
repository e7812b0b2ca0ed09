#pragma once

#include <cstdint>

namespace ferro {

enum class TweenType : int32_t {
    None = -1,  ///< The user's own curve.
    Linear = 0,
    // clang-format off
    Sine_EaseIn,    Sine_EaseOut,    Sine_EaseInOut,
    Quad_EaseIn,    Quad_EaseOut,    Quad_EaseInOut,
    Cubic_EaseIn,   Cubic_EaseOut,   Cubic_EaseInOut,
    Quart_EaseIn,   Quart_EaseOut,   Quart_EaseInOut,
    Quint_EaseIn,   Quint_EaseOut,   Quint_EaseInOut,
    Expo_EaseIn,    Expo_EaseOut,    Expo_EaseInOut,
    Circ_EaseIn,    Circ_EaseOut,    Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn,    Back_EaseOut,    Back_EaseInOut,
    Bounce_EaseIn,  Bounce_EaseOut,  Bounce_EaseInOut,
    // clang-format on
    TWEEN_EASING_MAX = 10000,
};

/// Easing curves: progress from 0 to 1 goes in, the share of the way comes out. Nothing is clamped.
class Tween {
public:
    /// A type that names no curve, None included, gives sineEaseInOut.
    static float tweenTo(float time, TweenType type);

    static float linear(float time) { return time; }
    static float sineEaseIn(float time);
    static float sineEaseOut(float time);
    static float sineEaseInOut(float time);
    static float quadEaseIn(float time);
    static float quadEaseOut(float time);
    static float quadEaseInOut(float time);
    static float cubicEaseIn(float time);
    static float cubicEaseOut(float time);
    static float cubicEaseInOut(float time);
    static float quartEaseIn(float time);
    static float quartEaseOut(float time);
    static float quartEaseInOut(float time);
    static float quintEaseIn(float time);
    static float quintEaseOut(float time);
    static float quintEaseInOut(float time);
    /// Ends at 0.999.
    static float expoEaseIn(float time);
    static float expoEaseOut(float time);
    /// Misses both ends by 1/2048.
    static float expoEaseInOut(float time);
    /// The circular curves are NaN outside their range.
    static float circEaseIn(float time);
    static float circEaseOut(float time);
    static float circEaseInOut(float time);
    static float elasticEaseIn(float time, float period);
    static float elasticEaseOut(float time, float period);
    static float elasticEaseInOut(float time, float period);
    static float backEaseIn(float time);
    static float backEaseOut(float time);
    static float backEaseInOut(float time);
    static float bounceEaseIn(float time);
    static float bounceEaseOut(float time);
    static float bounceEaseInOut(float time);
    static float bounceTime(float time);
};

}  // namespace ferro
