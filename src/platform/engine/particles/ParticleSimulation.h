#pragma once

#include <random>
#include <span>
#include <vector>

#include "platform/engine/particles/ParticleSettings.h"

namespace ferro {

struct Particle {
    Vector3 position;
    Vector3 launchVelocity;
    Vector3 fallVelocity;  ///< What gravity has added.
    float age = 0;
    float lifetime = 0;
    float size = 0;
    float rotation = 0;
    float spin = 0;
    Color color;

    /// From 0 at birth to 1 at death.
    float GetProgress() const { return age / lifetime; }
};

/// How the emitter lies in the space that its particles move in.
struct EmitterPlacement {
    Matrix4x4 positions;   ///< Takes a point of the shape there.
    Matrix4x4 velocities;  ///< Takes a launch velocity there.
    Vector3 gravity;
};

/// The particles of one emitter, and its clock. Births fall on exact times, so that their number does not depend on
/// the frame rate.
class ParticleSimulation {
public:
    /// Starts the clock again. Living particles stay.
    void Rewind(uint32_t seed);
    void Clear() { mParticles.clear(); }

    void Advance(float seconds, const ParticleSettings& settings, const EmitterPlacement& placement, bool emit);

    /// Whether an emitter that does not loop has run for its delay and duration.
    bool HasEnded(const ParticleSettings& settings) const;
    /// Oldest first.
    std::span<const Particle> GetParticles() const { return mParticles; }

private:
    /// The stretch of the emitter's own time whose births are due in one step.
    struct Window {
        double begin, end;
        double now;
    };

    void EmitBursts(const Window& window, const ParticleSettings& settings, const EmitterPlacement& placement);
    void EmitSteadily(const Window& window, const ParticleSettings& settings, const EmitterPlacement& placement);
    void Spawn(float age, const ParticleSettings& settings, const EmitterPlacement& placement);

    Ray PickLaunch(const EmitterShape& shape);
    float Pick(FloatRange range);

    std::vector<Particle> mParticles;
    double mClock = 0;
    std::minstd_rand mRandom;
};

}  // namespace ferro
