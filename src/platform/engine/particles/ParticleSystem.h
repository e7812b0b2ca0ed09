#pragma once

#include "platform/engine/particles/ParticleSimulation.h"
#include "platform/engine/scene/Component.h"

namespace ferro {

/// Emits and moves particles; the ParticleRenderer of the same object draws them, and is added if there is none.
/// No call here reaches the systems of child objects. Deactivating the object stops and clears the system.
class ParticleSystem final : public Component {
    FERRO_OBJECT(ParticleSystem, Component);

public:
    const ParticleSettings& GetSettings() const { return mSettings; }
    /// Changes count from the next frame; living particles keep what they were born with.
    ParticleSettings& EditSettings() { return mSettings; }

    /// The largest size that a particle is born with. Setting it scales the whole range.
    float GetStartSize() const { return mSettings.size.max; }
    void SetStartSize(float size);
    float GetPlaybackSpeed() const { return mPlaybackSpeed; }
    void SetPlaybackSpeed(float speed) { mPlaybackSpeed = speed; }
    /// While it is off the clock runs on, but nothing is born.
    bool IsEmissionEnabled() const { return mEmissionEnabled; }
    void SetEmissionEnabled(bool enabled) { mEmissionEnabled = enabled; }
    /// Whether it plays whenever its object becomes active. On at first.
    void SetAutoPlay(bool autoPlay) { mAutoPlay = autoPlay; }

    /// Goes on after a pause, starts again when it no longer emits, and otherwise changes nothing.
    void Play();
    /// Holds the clock and the particles.
    void Pause();
    /// Ends the emission. Living particles live out their time.
    void Stop();
    void Clear() { mSimulation.Clear(); }

    /// Not paused, and emitting or with particles left.
    bool IsPlaying() const { return !mPaused && (mEmitting || !GetParticles().empty()); }
    bool IsPaused() const { return mPaused; }

    std::span<const Particle> GetParticles() const { return mSimulation.GetParticles(); }
    /// From the space of the particles' positions to the world.
    Matrix4x4 GetParticlesToWorld() const;
    /// What the scaling mode multiplies sizes by.
    float GetSizeScale() const;

    /// The engine calls it every frame.
    void Advance(float seconds);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Vector3 GetEffectiveScale() const;
    Matrix4x4 GetEmitterToWorld() const;
    EmitterPlacement GetPlacement() const;

    ParticleSettings mSettings;
    float mPlaybackSpeed = 1;
    bool mAutoPlay = true;
    bool mEmissionEnabled = true;
    uint32_t mSeed = 0;  ///< 0 for another one at each start.

    ParticleSimulation mSimulation;
    bool mEmitting = false;
    bool mPaused = false;
};

}  // namespace ferro
