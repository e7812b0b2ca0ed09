/*
 * Runs a ParticleSimulation through the component's life cycle and decides in which space its
 * particles live. With worldSpace on, the emitter's matrix is applied once at birth; otherwise it
 * is applied at drawing, through GetParticlesToWorld. The two places must stay complementary, or
 * the matrix would count twice or not at all. mEmitting and mPaused together hold the playback
 * state.
 */
#include "platform/engine/particles/ParticleSystem.h"

#include "platform/engine/animation/PhaseRoster.h"
#include "platform/engine/particles/ParticleRenderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

using Roster = PhaseRoster<ParticleSystem, Phase::Particles>;

// A counter, so that a run on the stepped clock draws the same pictures every time.
uint32_t gLastSeed = 0;

}  // namespace

FERRO_DESCRIBE(ParticleSystem) {
    type.Field<&ParticleSystem::mSettings>("emitter")
        .Field<&ParticleSystem::mPlaybackSpeed>("playbackSpeed")
        .Field<&ParticleSystem::mAutoPlay>("autoPlay")
        .Field<&ParticleSystem::mEmissionEnabled>("emissionEnabled")
        .Field<&ParticleSystem::mSeed>("seed");
}

void ParticleSystem::SetStartSize(float size) {
    if (!std::isfinite(size)) return;
    FloatRange& range = mSettings.size;
    // Keeps the ratio of the ends: 2 to 4 set to 10 becomes 5 to 10. A range whose max is 0 has no
    // ratio, so both ends take the new size.
    range = {range.max != 0 ? range.min / range.max * size : size, size};
}

void ParticleSystem::Play() {
    const bool wasPaused = std::exchange(mPaused, false);
    // Resuming does not rewind, even if emission had ended before the pause; the remaining
    // particles just go on.
    if (wasPaused || mEmitting) return;
    mSimulation.Rewind(mSeed != 0 ? mSeed : ++gLastSeed);
    mEmitting = true;
}

void ParticleSystem::Pause() {
    if (IsPlaying()) mPaused = true;
}

void ParticleSystem::Stop() {
    mEmitting = false;
    // A pause left standing would freeze the particles that are still alive.
    mPaused = false;
}

Matrix4x4 ParticleSystem::GetParticlesToWorld() const {
    return mSettings.worldSpace ? Matrix4x4() : GetEmitterToWorld();
}

float ParticleSystem::GetSizeScale() const {
    // A mirrored axis counts by its magnitude, and squares take the largest one: (1, -3, 2) gives
    // 3.
    const Vector3 scale = glm::abs(GetEffectiveScale());
    return std::max({scale.x, scale.y, scale.z});
}

void ParticleSystem::Advance(float seconds) {
    if (!IsPlaying()) return;
    mSimulation.Advance(seconds * mPlaybackSpeed, mSettings, GetPlacement(), mEmitting && mEmissionEnabled);
    // Checked after the step, so that births due in its last stretch still happen.
    if (mSimulation.HasEnded(mSettings)) mEmitting = false;
}

void ParticleSystem::OnCreate() {
    GetGameObject().GetOrAddComponent<ParticleRenderer>();
}

void ParticleSystem::OnEnable() {
    Roster::Join(*this);
    if (mAutoPlay) Play();
}

void ParticleSystem::OnDisable() {
    Roster::Leave(*this);
    Stop();
    Clear();
}

Vector3 ParticleSystem::GetEffectiveScale() const {
    switch (mSettings.scaling) {
        case ParticleScaling::Hierarchy: return GetTransform().GetWorldScale();
        case ParticleScaling::Local: return GetTransform().GetLocalScale();
        // In Shape mode the scale enters through GetPlacement alone.
        default: return Vector3(1);
    }
}

Matrix4x4 ParticleSystem::GetEmitterToWorld() const {
    return ComposeMatrix(GetTransform().GetPosition(), GetTransform().GetRotation(), GetEffectiveScale());
}

EmitterPlacement ParticleSystem::GetPlacement() const {
    const Transform& transform = GetTransform();
    const Matrix4x4 toParticles = mSettings.worldSpace ? GetEmitterToWorld() : Matrix4x4();
    const Vector3 shapeScale = mSettings.scaling == ParticleScaling::Shape ? transform.GetWorldScale() : Vector3(1);
    // The shape's scale is left out of velocities: at world scale 3 a ring of radius 1 grows to 3,
    // but launch speeds stay the same. Gravity for object-space particles is turned into that
    // space, because drawing turns it back.
    return {.positions = toParticles * ComposeMatrix({}, {}, shapeScale),
            .velocities = toParticles,
            .gravity = mSettings.worldSpace ? mSettings.gravity * GetSizeScale()
                                            : transform.InverseTransformDirection(mSettings.gravity)};
}

}  // namespace ferro
