/*
 * Moves the particles of one emitter and gives birth to new ones. Each step first ages the living
 * and removes the expired, then turns the passed clock time into a window of emitter time and
 * spawns the bursts and steady births that fall within it. A newborn is moved at once by the time
 * since its exact birth. All random picks draw from one generator, so their order decides what a
 * given seed produces.
 */
#include "platform/engine/particles/ParticleSimulation.h"

#include <algorithm>
#include <numbers>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
constexpr float kLongestStep = 3600;
// Bounds the work of a long step over a short duration. With a duration of 0.01, a step of 1
// second spans 100 passes, and bursts beyond the first 64 are skipped.
constexpr int kMostCyclesPerStep = 64;

void Move(Particle& particle, float seconds, const ParticleSettings& settings, Vector3 gravity) {
    // The speed curve is read at the middle of the step. This can lie past 1, as expired particles
    // are removed after they move.
    const float midway = (particle.age + seconds / 2) / particle.lifetime;
    const Vector3 velocity = particle.launchVelocity * settings.GetSpeedFactor(midway) + particle.fallVelocity;
    // Uses the fall velocity from before the step, so it must precede the next line. From rest
    // under gravity -10, one step of 1 second moves -5, and two half steps move -1.25 and -3.75,
    // the same sum.
    particle.position += (velocity + gravity * (seconds / 2)) * seconds;
    particle.fallVelocity += gravity * seconds;
    particle.rotation += particle.spin * seconds;
    particle.age += seconds;
}

}  // namespace

void ParticleSimulation::Rewind(uint32_t seed) {
    mClock = 0;
    // Neighbouring seeds would otherwise begin with nearly the same numbers.
    constexpr uint32_t kSpread = 2654435761u;
    // The product wraps at 32 bits: seeds 1 and 2 become 2654435761 and 1013904226.
    mRandom.seed(seed * kSpread);
}

void ParticleSimulation::Advance(float seconds, const ParticleSettings& settings, const EmitterPlacement& placement,
                                 bool emit) {
    // Written as a negation so that NaN is turned away as well as zero and negative steps.
    if (!(seconds > 0)) return;
    seconds = std::min(seconds, kLongestStep);
    // Must come before the births, since Spawn has already moved each newborn up to now.
    for (Particle& particle : mParticles) Move(particle, seconds, settings, placement.gravity);
    std::erase_if(mParticles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    const double before = mClock - settings.delay;
    mClock += seconds;
    const double now = mClock - settings.delay;
    // What would have been born longer ago than any particle lives need not be born at all.
    const Window window{.begin = std::max({before, 0.0, now - settings.lifetime.max}),
                        .end = settings.loop ? now : std::min<double>(now, settings.duration),
                        .now = now};
    // The clock has moved on by here, so births missed while emit is false are not made up later.
    if (!emit || window.begin >= window.end) return;
    EmitBursts(window, settings, placement);
    EmitSteadily(window, settings, placement);
}

bool ParticleSimulation::HasEnded(const ParticleSettings& settings) const {
    return !settings.loop && mClock - settings.delay >= settings.duration;
}

void ParticleSimulation::EmitBursts(const Window& window, const ParticleSettings& settings,
                                    const EmitterPlacement& placement) {
    const double firstCycle = std::floor(window.begin / settings.duration);
    for (int cycle = 0; cycle < kMostCyclesPerStep; ++cycle) {
        const double cycleStart = (firstCycle + cycle) * settings.duration;
        if (cycleStart >= window.end) return;
        for (const ParticleBurst& burst : settings.bursts) {
            const double birth = cycleStart + burst.time;
            // The window includes its begin but not its end, so a burst on the border of two steps
            // is born in the later one alone.
            if (birth < window.begin || birth >= window.end) continue;
            const int count = std::min(burst.count, settings.maxParticles - static_cast<int>(mParticles.size()));
            for (int i = 0; i < count; ++i) Spawn(static_cast<float>(window.now - birth), settings, placement);
        }
    }
}

void ParticleSimulation::EmitSteadily(const Window& window, const ParticleSettings& settings,
                                      const EmitterPlacement& placement) {
    // Birth number n falls at n / rate. At rate 10, a window from 0.25 to 0.55 has 2 births behind
    // it and 5 by its end, so it spawns those at 0.3, 0.4 and 0.5. At rate 0 nothing is due and
    // the division below is not reached.
    const double bornBefore = std::floor(window.begin * settings.rate);
    const int due = ToInteger(std::floor(window.end * settings.rate) - bornBefore);
    const int count = std::min(due, settings.maxParticles - static_cast<int>(mParticles.size()));
    for (int i = 1; i <= count; ++i) {
        const double birth = (bornBefore + i) / settings.rate;
        Spawn(static_cast<float>(std::max(window.now - birth, 0.0)), settings, placement);
    }
}

void ParticleSimulation::Spawn(float age, const ParticleSettings& settings, const EmitterPlacement& placement) {
    const Ray launch = PickLaunch(settings.shape);
    Particle particle{
        .position = MultiplyPointAffine(placement.positions, launch.origin),
        .launchVelocity = MultiplyVector(placement.velocities, launch.direction * Pick(settings.speed)),
        .lifetime = Pick(settings.lifetime),
        .size = Pick(settings.size),
        .rotation = Pick(settings.rotation),
        .spin = Pick(settings.spin),
        .color = Lerp(settings.color, settings.secondColor.value_or(settings.color), Pick({0, 1})),
    };
    // With lifetimes from 1 to 5 and an age of 3, a particle that draws 2 is already dead.
    if (age >= particle.lifetime) return;
    Move(particle, age, settings, placement.gravity);
    mParticles.push_back(particle);
}

Ray ParticleSimulation::PickLaunch(const EmitterShape& shape) {
    const float turn = Pick({0, kFullTurn});
    const Vector3 outwards(std::cos(turn), 0, std::sin(turn));
    switch (shape.kind) {
        case EmitterShape::Kind::Sphere: {
            const float height = Pick({-1, 1});
            const Vector3 direction = outwards * std::sqrt(std::max(1 - height * height, 0.f)) + kUp * height;
            // The cube root spreads births evenly through the volume: a pick of 1/8 gives half the
            // radius, which encloses 1/8 of the ball.
            return {direction * (shape.radius * std::cbrt(Pick({0, 1}))), direction};
        }
        case EmitterShape::Kind::Cone: {
            // The square root spreads births evenly over the disc. The same number sets the tilt,
            // so at an angle of 30 degrees a particle born halfway out leaves at 15.
            const float offCentre = std::sqrt(Pick({0, 1}));
            const float tilt = glm::radians(shape.angle) * offCentre;
            return {outwards * (shape.radius * offCentre), outwards * std::sin(tilt) + kUp * std::cos(tilt)};
        }
        case EmitterShape::Kind::Ring: return {outwards * shape.radius, outwards};
        case EmitterShape::Kind::Box: {
            constexpr FloatRange kAcross{-0.5f, 0.5f};
            return {Vector3{Pick(kAcross), Pick(kAcross), Pick(kAcross)} * shape.size, kUp};
        }
    }
    return {};
}

float ParticleSimulation::Pick(FloatRange range) {
    const double fraction = static_cast<double>(mRandom()) / std::minstd_rand::max();
    return Lerp(range.min, range.max, static_cast<float>(fraction));
}

}  // namespace ferro
