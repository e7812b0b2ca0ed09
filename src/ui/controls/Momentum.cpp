/*
 * Smooths the steps of a drag into a speed, then spends that speed as a glide that dies away
 * exponentially. Steps gather until Track folds them in; after the release Glide takes over.
 */
#include "ui/controls/Momentum.h"

#include <cmath>
#include <utility>

namespace ferro {
namespace {

// Rates are for each second, lengths are UI units.
constexpr float kTrackingRate = 25;
constexpr float kSpringRate = 12;
constexpr float kLeastFriction = 0.1f;
constexpr float kRestSpeed = 5;
constexpr float kRestDistance = 0.5f;

/// The share by which something decays at that rate.
float Decay(float rate, float seconds) {
    return 1 - std::exp(-rate * seconds);
}

}  // namespace

void Momentum::Track(float seconds) {
    // With no time passed the steps stay for the next call, which avoids a division by zero.
    if (seconds > 0) mVelocity = Lerp(mVelocity, std::exchange(mStep, {}) / seconds, Decay(kTrackingRate, seconds));
}

Vector2 Momentum::Glide(float seconds, float friction) {
    friction = std::max(kLeastFriction, friction);
    const Vector2 lost = mVelocity * Decay(friction, seconds);
    mVelocity -= lost;
    if (glm::length(mVelocity) < kRestSpeed) Stop();
    // The decaying speed summed over the frame: at 900 units per second and a friction of 9, a
    // whole glide covers at most 100.
    return lost / friction;
}

void Momentum::StopAlong(Vector2 blocked) {
    if (blocked.x != 0) mVelocity.x = 0;
    if (blocked.y != 0) mVelocity.y = 0;
}

Vector2 Momentum::SpringStep(Vector2 offset, float seconds) {
    return glm::length(offset) < kRestDistance ? offset : offset * Decay(kSpringRate, seconds);
}

}  // namespace ferro
