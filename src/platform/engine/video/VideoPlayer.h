#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class AudioSource;
class RenderTexture;
class SampleStream;
class Texture;
class Texture2D;
class VideoPictures;

/// Plays an MP4 file into a texture, on the unscaled clock. It never starts by itself; disabling it stops it.
class VideoPlayer final : public Behaviour {
    FERRO_OBJECT(VideoPlayer, Behaviour);

public:
    VideoPlayer();
    ~VideoPlayer() override;

    /// Neither is emitted inside Prepare or Play.
    Signal<VideoPlayer&> Prepared;
    /// Carries the reason. The player has stopped by then.
    Signal<VideoPlayer&, const std::string&> Failed;

    /// Stops what is playing.
    void SetPath(std::string path);
    /// Each picture is also drawn into this texture: as large as fits, undistorted, on black. Set it before preparing.
    void SetTargetTexture(const Ref<RenderTexture>& target);
    /// What plays the sound track. Without one the video is silent.
    void SetAudioSource(Handle<AudioSource> source) { mAudioSource = source; }
    bool IsLooping() const { return mLooping; }
    void SetLooping(bool looping) { mLooping = looping; }

    /// Opens the file in the background.
    void Prepare();
    /// Prepares first if need be. After the end it starts over.
    void Play();
    /// Also closes the file. The last picture stays.
    void Stop();
    bool IsPrepared() const { return mPictures != nullptr; }
    bool IsPlaying() const { return mPlaying; }

    /// The target texture if there is one, else the video's own, which exists once it has been prepared.
    Ref<Texture> GetTexture() const;
    /// These are 0 unless it is prepared.
    int64_t GetFrameCount() const;
    float GetFrameRate() const;

private:
    void OnFrame() override;
    void OnDisable() override { Stop(); }

    void FinishPreparing(std::shared_ptr<VideoPictures> pictures, std::shared_ptr<SampleStream> sound);
    void Fail(const std::string& reason);
    void Begin();
    void Advance();
    void CreatePicture();
    void ShowPicture();

    std::string mPath;
    Ref<RenderTexture> mTarget;
    Handle<AudioSource> mAudioSource;
    bool mLooping = false;

    std::shared_ptr<VideoPictures> mPictures;
    std::shared_ptr<SampleStream> mSound;
    Ref<Texture2D> mPicture;
    double mTime = 0;
    int mAttempt = 0;  ///< Tells the answer to the latest Prepare from those that Stop has called off.
    bool mPreparing = false;
    bool mPlayWhenPrepared = false;
    bool mPlaying = false;
};

}  // namespace ferro
