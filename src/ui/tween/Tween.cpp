/*
 * Turns progress into an eased share of the way, with one function for each curve and tweenTo to
 * choose among them by type. The functions keep no state and are built from a few small helpers
 * for powers, exponentials, arcs and waves. The in-out forms, but for the sine, are two halves
 * that meet at 0.5.
 */
#include "ui/tween/Tween.h"

#include <cmath>
#include <numbers>

namespace ferro {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = kPi * 2;
constexpr float kHalfPi = kPi / 2;
constexpr float kElasticPeriod = 0.3f;
// 2 to the power of -10 is about 0.00098, so taking this off starts expoEaseIn within 0.00003 of
// 0.
constexpr float kExpoOffset = 0.001f;
// With this amount Overshoot dips to about -0.1, near time 0.42.
constexpr float kOvershoot = 1.70158f;
// This is 1.525 times kOvershoot. The in-out curve halves its parts, and the larger amount keeps
// the dip at about 0.1 all the same.
constexpr float kInOutOvershoot = 2.5949094f;
// The square of 2.75, so that the first hop reaches 1 just where it ends, at 1 / 2.75.
constexpr float kBounceSteepness = 7.5625f;

// Exponent must be at least 1: from 0 the recursion would never meet the case that ends it.
template <int Exponent>
constexpr float Power(float base) {
    if constexpr (Exponent == 1) {
        return base;
    } else {
        return Power<Exponent - 1>(base) * base;
    }
}

// Doubles with every tenth of time, from 1/1024 at -1 to 1 at 0. For progress from 0 to 1 the
// curves stay within that stretch.
float Swell(float time) {
    return std::exp2(10 * time);
}

// A quarter of the unit circle on either side of 0: 1 at 0, and 0 at -1 and 1. Beyond those the
// root is of a negative number.
float Arc(float time) {
    return std::sqrt(1 - time * time);
}

// The shift by a quarter of a period makes this -1 at time 0, which the elastic curves need to
// meet their ends. The period must not be 0.
float Wave(float time, float period) {
    return std::sin((time - period * 0.25f) * kTwoPi / period);
}

float Overshoot(float time, float amount) {
    return time * time * ((amount + 1) * time - amount);
}

}  // namespace

float Tween::tweenTo(float time, TweenType type) {
    using enum TweenType;
    switch (type) {
        case Linear: return linear(time);
        case Sine_EaseIn: return sineEaseIn(time);
        case Sine_EaseOut: return sineEaseOut(time);
        case Quad_EaseIn: return quadEaseIn(time);
        case Quad_EaseOut: return quadEaseOut(time);
        case Quad_EaseInOut: return quadEaseInOut(time);
        case Cubic_EaseIn: return cubicEaseIn(time);
        case Cubic_EaseOut: return cubicEaseOut(time);
        case Cubic_EaseInOut: return cubicEaseInOut(time);
        case Quart_EaseIn: return quartEaseIn(time);
        case Quart_EaseOut: return quartEaseOut(time);
        case Quart_EaseInOut: return quartEaseInOut(time);
        case Quint_EaseIn: return quintEaseIn(time);
        case Quint_EaseOut: return quintEaseOut(time);
        case Quint_EaseInOut: return quintEaseInOut(time);
        case Expo_EaseIn: return expoEaseIn(time);
        case Expo_EaseOut: return expoEaseOut(time);
        case Expo_EaseInOut: return expoEaseInOut(time);
        case Circ_EaseIn: return circEaseIn(time);
        case Circ_EaseOut: return circEaseOut(time);
        case Circ_EaseInOut: return circEaseInOut(time);
        case Elastic_EaseIn: return elasticEaseIn(time, kElasticPeriod);
        case Elastic_EaseOut: return elasticEaseOut(time, kElasticPeriod);
        case Elastic_EaseInOut: return elasticEaseInOut(time, kElasticPeriod);
        case Back_EaseIn: return backEaseIn(time);
        case Back_EaseOut: return backEaseOut(time);
        case Back_EaseInOut: return backEaseInOut(time);
        case Bounce_EaseIn: return bounceEaseIn(time);
        case Bounce_EaseOut: return bounceEaseOut(time);
        case Bounce_EaseInOut: return bounceEaseInOut(time);
        // Sine_EaseInOut has no case of its own and is answered here as well.
        default: return sineEaseInOut(time);
    }
}

float Tween::sineEaseIn(float time) {
    return 1 - std::cos(kHalfPi * time);
}

float Tween::sineEaseOut(float time) {
    return std::sin(kHalfPi * time);
}

float Tween::sineEaseInOut(float time) {
    return -0.5f * (std::cos(kPi * time) - 1);
}

float Tween::quadEaseIn(float time) {
    return time * time;
}

float Tween::quadEaseOut(float time) {
    return -(time - 2) * time;
}

float Tween::quadEaseInOut(float time) {
    const float u = 2 * time;
    // At u = 1 the second half gives -0.5 * (0 - 1) = 0.5, which is where the first half ends.
    return u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
}

float Tween::cubicEaseIn(float time) {
    return Power<3>(time);
}

float Tween::cubicEaseOut(float time) {
    return Power<3>(time - 1) + 1;
}

float Tween::cubicEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? 0.5f * Power<3>(u) : 0.5f * (Power<3>(u - 2) + 2);
}

float Tween::quartEaseIn(float time) {
    return Power<4>(time);
}

float Tween::quartEaseOut(float time) {
    // An even power loses the sign of time - 1, so the result is negated, unlike in the cubic and
    // quintic curves. At 0 this is -(1 - 1) = 0.
    return -(Power<4>(time - 1) - 1);
}

float Tween::quartEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? 0.5f * Power<4>(u) : -0.5f * (Power<4>(u - 2) - 2);
}

float Tween::quintEaseIn(float time) {
    return Power<5>(time);
}

float Tween::quintEaseOut(float time) {
    return Power<5>(time - 1) + 1;
}

float Tween::quintEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? 0.5f * Power<5>(u) : 0.5f * (Power<5>(u - 2) + 2);
}

float Tween::expoEaseIn(float time) {
    return time == 0 ? 0 : Swell(time - 1) - kExpoOffset;
}

float Tween::expoEaseOut(float time) {
    // Without the test the end would be 1 - 1/1024.
    return time == 1 ? 1 : 1 - Swell(-time);
}

float Tween::expoEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? 0.5f * Swell(u - 1) : 0.5f * (2 - Swell(1 - u));
}

float Tween::circEaseIn(float time) {
    return -(Arc(time) - 1);
}

float Tween::circEaseOut(float time) {
    return Arc(time - 1);
}

float Tween::circEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? -0.5f * (Arc(u) - 1) : 0.5f * (Arc(u - 2) + 1);
}

float Tween::elasticEaseIn(float time, float period) {
    if (time == 0 || time == 1) return time;
    return -(Swell(time - 1) * Wave(time - 1, period));
}

float Tween::elasticEaseOut(float time, float period) {
    // The formula alone would miss the end: with a period of 0.3 it gives about 1.0005 at time 1.
    if (time == 0 || time == 1) return time;
    return Swell(-time) * Wave(time, period) + 1;
}

float Tween::elasticEaseInOut(float time, float period) {
    if (time == 0 || time == 1) return time;
    const float v = 2 * time - 1;
    // At v = 0 Swell is 1 and Wave is -1, so both halves come to 0.5 there.
    return v < 0 ? -0.5f * Swell(v) * Wave(v, period) : Swell(-v) * Wave(v, period) * 0.5f + 1;
}

float Tween::backEaseIn(float time) {
    return Overshoot(time, kOvershoot);
}

float Tween::backEaseOut(float time) {
    // The mirror image of backEaseIn, so it passes 1 by about a tenth near time 0.58 and then
    // settles back.
    return 1 - Overshoot(1 - time, kOvershoot);
}

float Tween::backEaseInOut(float time) {
    const float u = 2 * time;
    return u < 1 ? 0.5f * Overshoot(u, kInOutOvershoot) : 1 - 0.5f * Overshoot(2 - u, kInOutOvershoot);
}

float Tween::bounceEaseIn(float time) {
    return 1 - bounceTime(1 - time);
}

float Tween::bounceEaseOut(float time) {
    return bounceTime(time);
}

float Tween::bounceEaseInOut(float time) {
    return time < 0.5f ? 0.5f * (1 - bounceTime(1 - 2 * time)) : 0.5f * bounceTime(2 * time - 1) + 0.5f;
}

float Tween::bounceTime(float time) {
    // A parabola whose lowest point is `top`, at `centre`. The second hop falls from 1 to 0.75 and
    // climbs back to 1; the next two dip by 1/16 and 1/64.
    const auto hop = [&](float centre, float top) { return kBounceSteepness * Power<2>(time - centre) + top; };
    if (time < 1 / 2.75) return hop(0, 0);
    if (time < 2 / 2.75) return hop(0.54545456f, 0.75f);
    if (time < 2.5 / 2.75) return hop(0.8181818f, 0.9375f);
    return hop(0.95454544f, 0.984375f);
}

}  // namespace ferro
