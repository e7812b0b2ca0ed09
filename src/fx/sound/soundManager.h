#pragma once

#include <optional>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class WWWLoaderBatch;

/// Plays effects, music and positional sounds by name, each from a bundle of its own. What is not cached plays when its
/// bundle is in. A volume outside 0 to 1 stands for the volume that is set for its kind.
class soundManager final : public Tracked {
public:
    /// Only the scripts use it.
    struct ClipData {
        Ref<AudioClip> mClip;
        int mRefCount = 0;
        float mLastTime = 0;
    };

    /// The shared manager, kept in `Immortal<std::unique_ptr<soundManager>>()`.
    static soundManager& GetInstance();

    /// Makes the object "Sound" with the listener and the sources.
    soundManager();
    soundManager(const soundManager&) = delete;
    /// Stops everything, with the object "Sound".
    ~soundManager();

    /// A `sourceIndex` from 0 to 9 replaces what that source plays; any other takes the first idle source.
    void PlaySound(std::string name, bool loop, float volume, int sourceIndex, std::optional<float> speed = {});
    void StopSound(int sourceIndex);
    bool IsSoundPlaying(std::string_view name) const;
    void SetSoundVolume(float volume);
    void SwitchSound(bool on);

    /// Music that is asked for while the last is still decoding plays on a temporary source, which the members below do
    /// not reach.
    void PlayBGMusic(std::string name, bool loop, float volume);
    void PlayBGMusicClip(Ref<AudioClip> clip, bool loop, float volume);
    void PauseBGMusic();
    void StopBGMusic();
    /// After a stop it plays the last music again, looping.
    void ResumeBGMusic();
    void SetBGMusicVolume(float volume);
    void SwitchMusic(bool on);

    /// With an `interval` of 0 it loops, and else repeats after that pause. It ends with the scene.
    void Play3DSound(std::string name, Vector3 position, float maxDistance, float minDistance,
                     std::optional<float> interval = {});
    void CleanAll3DSound();

    /// Forgets the effects and drops the music, all but what is still decoding.
    void ClearSoundCache();

private:
    enum class SoundType { SOUND_NORMAL, SOUND_BG };

    struct Request {
        std::string name;
        SoundType type;
        bool loop;
        Handle<AudioSource> source;
        float volume;
        float speed = 1;
    };

    static constexpr size_t mNormalSourceCount = 10;
    static constexpr size_t mTempBGMusicCount = 2;

    float GetVolume(float volume, SoundType type) const;
    Handle<AudioSource> getSource(int sourceIndex) const;
    static void Play(const Ref<AudioClip>& clip, const Request& request);
    void ReplayMusic();

    void GetClip(Request request);
    /// These two answer whether the batch is kept.
    bool SoundCompleted(Handle<WWWLoaderBatch> batch, Request request);
    bool AddWWWLoaderBatchCache(const std::string& name, Handle<WWWLoaderBatch> batch, const AudioClip& clip);
    void SubWWWLoaderBatchCache(const std::string& name);

    Handle<AudioSource> AddMusicSource(std::string name);
    Handle<AudioSource> CreateTempAudioSource();
    Handle<AudioSource> GetTempAudioSource(std::string_view clipName);
    /// True when the source had a loaded clip.
    bool DropLoadedMusic(Handle<AudioSource> source);
    void UnLoadMusic();
    void UnLoadSoundCache();
    void ClearTempBGMusicSource();

    /// That of the manager made last serves them all.
    static inline Handle<AudioSource> mBackgroundSource;

    Handle<GameObject> mRoot;
    Handle<GameObject> mAudio3DRoot;
    std::array<Handle<AudioSource>, mNormalSourceCount> mNormalSourceList;
    std::vector<Handle<AudioSource>> mTempBGMusicList;
    TextMap<Ref<AudioClip>> mSoundCacheList;
    TextMap<Handle<WWWLoaderBatch>> mWWWLoaderCacheList;  ///< Of the streamed clips.
    std::string mCurBgMusicName;
    float mMusicVolume = 1;
    float mSoundVolume = 1;
    bool isBgMusicPause = false;
    bool mBackgroundHeldUp = false;  ///< By a clip that was still decoding when other music was asked for.
};

}  // namespace ferro
