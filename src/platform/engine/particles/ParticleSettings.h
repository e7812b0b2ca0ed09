#pragma once

#include <optional>
#include <vector>

#include "platform/engine/animation/KeyTrack.h"
#include "platform/engine/base/AnimationCurve.h"

namespace ferro {

/// Each particle draws its own value from the range.
struct FloatRange {
    float min = 0, max = 0;
};

struct ParticleBurst {
    float time = 0;  ///< Within each pass of the emitter's duration.
    int count = 0;
};

/// Where particles are born and which way they leave. Shapes stand on the emitter's x-z plane and point along +y.
struct EmitterShape {
    enum class Kind { Cone, Sphere, Ring, Box };

    Kind kind = Kind::Cone;
    float radius = 0;
    float angle = 0;  ///< Between a cone's axis and its side.
    Vector3 size{1};  ///< Of a box.
};

/// Which scale counts, and for what.
enum class ParticleScaling {
    Hierarchy,  ///< The world scale, for everything.
    Local,      ///< The object's own scale, for everything.
    Shape,      ///< The world scale, but only for where particles are born.
};

/// What an emitter does. Times are seconds; the curves run over a particle's life, from 0 to 1.
struct ParticleSettings {
    float delay = 0;
    float duration = 5;
    bool loop = true;
    float rate = 10;  ///< Particles a second.
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    EmitterShape shape;

    FloatRange lifetime{5, 5};
    FloatRange speed{5, 5};
    FloatRange size{1, 1};
    FloatRange rotation;
    FloatRange spin;  ///< Degrees a second.
    Color color = Color::White();
    std::optional<Color> secondColor;  ///< With it, each particle draws a colour between the two.
    Vector3 gravity;                   ///< In world space.

    AnimationCurve speedOverLife;
    AnimationCurve sizeOverLife;
    KeyTrack colorOverLife;

    bool worldSpace = false;  ///< Particles stay behind when the emitter moves.
    ParticleScaling scaling = ParticleScaling::Local;

    /// Each is 1 without keys.
    float GetSpeedFactor(float progress) const;
    float GetSizeFactor(float progress) const;
    Color GetColorFactor(float progress) const;
};

/// Throws DataError for an unknown member, and for values that no emitter can work with.
void ReadValue(ParticleSettings& settings, const Json& data);

}  // namespace ferro
