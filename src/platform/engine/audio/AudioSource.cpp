/*
 * Plays clips and streams through voices and keeps those up to date. Play and PlayStream end in
 * Begin, which puts the source on a shared list. Once a frame UpdateAll runs Update on the listed
 * sources, which makes the voice when the clip is ready, passes on fresh settings, or stops a
 * sound that is over. A source is on the list exactly while its state is Playing, so code that
 * changes one must change the other.
 */
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3;
/// A long frame is mixed in pieces, so that streams are refilled in between.
constexpr double kLongestMix = 0.25;

struct AudioScene {
    std::vector<AudioListener*> listeners;
    std::vector<AudioSource*> sounding;  ///< The sources that play.
    Subscription frames;
};

AudioScene& Sounds() {
    return Immortal<AudioScene>();
}

/// Where a point lies for the listener.
Vector3 ToListenerSpace(Vector3 point) {
    if (Sounds().listeners.empty()) return point;
    const Transform& ears = Sounds().listeners.back()->GetTransform();
    return ears.InverseTransformDirection(point - ears.GetPosition());
}

}  // namespace

FERRO_DESCRIBE(AudioBehaviour) {}

FERRO_DESCRIBE(AudioListener) {}

FERRO_DESCRIBE(AudioSource) {
    // These name the members and not the clamping setters, so GetSettings clamps the volume again.
    type.Field<&AudioSource::mClip>("clip")
        .Field<&AudioSource::mVolume>("volume")
        .Field<&AudioSource::mPitch>("pitch")
        .Field<&AudioSource::mSpatialBlend>("spatialBlend")
        .Field<&AudioSource::mMinDistance>("minDistance")
        .Field<&AudioSource::mMaxDistance>("maxDistance")
        .Field<&AudioSource::mLoop>("loop")
        .Field<&AudioSource::mPlayOnEnable>("playOnEnable");
}

void AudioListener::OnEnable() {
    Sounds().listeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Sounds().listeners, this);
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
    if (clip != mClip) Stop();
    mClip = std::move(clip);
}

void AudioSource::Play() {
    if (!MayPlay()) return;
    // A paused source keeps its voice and goes straight to Begin, which carries on from where it
    // stood.
    if (mState != State::Paused) {
        Stop();
        if (!mClip) return;
        mPlaysClip = true;
        mClip->LoadAudioData();
    }
    Begin();
}

void AudioSource::PlayStream(std::shared_ptr<SampleStream> stream) {
    Stop();
    if (!MayPlay()) return;
    mPlaysClip = false;
    mVoice = std::make_unique<Voice>(std::move(stream), mSpatialBlend > 0);
    Begin();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    if (mVoice) mVoice->Pause();
    std::erase(Sounds().sounding, this);
    mState = State::Paused;
}

void AudioSource::Stop() {
    if (mState == State::Playing) std::erase(Sounds().sounding, this);
    mState = State::Stopped;
    mVoice.reset();
}

bool AudioSource::IsPlaying() const {
    // A source without a voice counts as playing, since its clip may still be loading. A stream
    // needs no clip.
    return mState == State::Playing && (mClip || !mPlaysClip) && !(mVoice && mVoice->HasEnded());
}

void AudioSource::OnEnable() {
    if (mPlayOnEnable) Play();
}

bool AudioSource::MayPlay() const {
    if (!IsActiveAndEnabled()) EngineLog::Warning("The disabled audio source of \"{}\" cannot play", GetName());
    return IsActiveAndEnabled() && AudioDevice::EnsureOpen();
}

void AudioSource::Begin() {
    if (!Sounds().frames) Sounds().frames = FrameLoop::At(Phase::Present).Subscribe(&UpdateAll);
    mState = State::Playing;
    Sounds().sounding.push_back(this);
    // Starts the sound now instead of in the next Present phase. It may also stop the source
    // again, as for a clip that failed to load.
    Update();
}

void AudioSource::Update() {
    if (!IsPlaying()) return Stop();
    if (!mVoice) {
        if (mClip->GetLoadState() == AudioLoadState::Failed) return Stop();
        if (mClip->GetLoadState() != AudioLoadState::Loaded) return;
        mVoice = mClip->CreateVoice(mSpatialBlend > 0);
    }
    mVoice->Update(GetSettings());
}

VoiceSettings AudioSource::GetSettings() const {
    // The comparison sends NaN, like zero or a negative pitch, to kMinPitch.
    VoiceSettings settings{Clamp01(mVolume), mPitch > kMinPitch ? std::min(mPitch, kMaxPitch) : kMinPitch, mLoop};
    if (!(mSpatialBlend > 0)) return settings;
    const Vector3 offset = ToListenerSpace(GetTransform().GetPosition());
    const float distance = glm::length(offset);
    // Testing the minimum first keeps InverseLerp from dividing by zero when both distances are
    // equal. From 1 to 5, a distance of 2 gives a reach of 0.75, and with a blend of 0.5 a gain
    // factor of 0.875.
    const float reach = distance <= mMinDistance   ? 1
                        : distance >= mMaxDistance ? 0
                                                   : InverseLerp(mMaxDistance, mMinDistance, distance);
    settings.gain *= Lerp(1.f, reach, mSpatialBlend);
    // A partial blend pulls the direction towards straight ahead, where both ears hear the same.
    settings.direction = Lerp(kForward, Normalized(offset), mSpatialBlend);
    return settings;
}

void AudioSource::UpdateAll() {
    std::vector<AudioSource*>& sounding = Sounds().sounding;
    // Stays 0 where a sound card mixes or the game is paused; the loop still runs once then, to
    // update the sources. A frame of 0.6 s is mixed as 0.25, 0.25 and 0.1.
    double unmixed = AudioDevice::IsDrivenByFrames() && !Application::IsPaused() ? Time::GetUnscaledDeltaTime() : 0;
    do {
        // From the back, since a source whose sound has ended leaves the list.
        for (size_t i = sounding.size(); i-- > 0;) sounding[i]->Update();
        if (sounding.empty()) return;
        AudioDevice::Mix(std::min(unmixed, kLongestMix));
        unmixed -= kLongestMix;
    } while (unmixed > 0);
}

}  // namespace ferro
