#pragma once

#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/Voice.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// Base of the components that make or hear sound.
class AudioBehaviour : public Behaviour {
    FERRO_OBJECT(AudioBehaviour, Behaviour);
};

/// The ears. Of several the one enabled last counts; without any they are at the origin.
class AudioListener final : public AudioBehaviour {
    FERRO_OBJECT(AudioListener, AudioBehaviour);

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Plays one clip at a time. Disabling it, changing its clip or destroying the clip stops the sound.
/// A positional sound fades linearly from the minimum to the maximum distance, and has no Doppler effect.
class AudioSource final : public AudioBehaviour {
    FERRO_OBJECT(AudioSource, AudioBehaviour);

public:
    const Ref<AudioClip>& GetClip() const { return mClip; }
    void SetClip(Ref<AudioClip> clip);

    bool GetLoop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    float GetVolume() const { return mVolume; }
    void SetVolume(float volume) { mVolume = Clamp01(volume); }
    /// The speed of playing; 1 is that of the recording.
    float GetPitch() const { return mPitch; }
    void SetPitch(float pitch) { mPitch = pitch; }
    /// From 0, the same everywhere, to 1, fully positional.
    float GetSpatialBlend() const { return mSpatialBlend; }
    void SetSpatialBlend(float blend) { mSpatialBlend = Clamp01(blend); }
    float GetMinDistance() const { return mMinDistance; }
    float GetMaxDistance() const { return mMaxDistance; }
    void SetMinDistance(float distance) { mMinDistance = distance; }
    void SetMaxDistance(float distance) { mMaxDistance = distance; }

    /// Goes on after a pause and else starts over. A clip that is not loaded yet begins once it is.
    /// A disabled source warns and stays silent.
    void Play();
    /// Plays sound that is no clip, such as a video's, from where the stream stands.
    void PlayStream(std::shared_ptr<SampleStream> stream);
    void Pause();
    void Stop();
    /// False while paused; true while it waits for its clip.
    bool IsPlaying() const;

private:
    enum class State { Stopped, Playing, Paused };

    /// Brings the mixer up to date with every source that sounds, and mixes where no sound card does.
    static void UpdateAll();

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    bool MayPlay() const;
    void Begin();
    void Update();
    VoiceSettings GetSettings() const;

    Ref<AudioClip> mClip;
    float mVolume = 1;
    float mPitch = 1;
    float mSpatialBlend = 0;
    float mMinDistance = 1;
    float mMaxDistance = 500;
    bool mLoop = false;
    bool mPlayOnEnable = false;

    State mState = State::Stopped;
    bool mPlaysClip = false;
    std::unique_ptr<Voice> mVoice;
};

}  // namespace ferro
