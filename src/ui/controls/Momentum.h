#pragma once

#include "platform/engine/base/Math.h"

namespace ferro {

/// What a dragged thing does when it is let go. Only the last lets it be dragged beyond its bounds.
enum class DragEffect { None = 0, Momentum = 1, MomentumAndSpring = 2 };

/// The speed of a drag, and the glide that follows it. The way that it covers does not depend on the frame rate.
class Momentum {
public:
    /// Notes a step of the drag.
    void AddStep(Vector2 step) { mStep += step; }
    /// Once a frame while it is held, so that a finger that rests loses its speed.
    void Track(float seconds);
    /// Once a frame after that: the way to go. `friction` is the rate at which the speed decays, for each second.
    Vector2 Glide(float seconds, float friction);

    bool IsMoving() const { return mVelocity != Vector2(); }
    void Stop() { *this = {}; }
    /// Along the axes where `blocked` is not 0.
    void StopAlong(Vector2 blocked);

    /// The part of `offset` that a spring covers in that time; all of it once little is left.
    static Vector2 SpringStep(Vector2 offset, float seconds);

private:
    Vector2 mVelocity;
    Vector2 mStep;
};

}  // namespace ferro
