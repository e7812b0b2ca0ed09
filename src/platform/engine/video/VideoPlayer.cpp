/*
 * Opens a video in the background, then moves its clock on each frame and copies the picture that
 * is due into a texture. Prepare hands the opened pictures and sound to FinishPreparing, Begin
 * starts the clock and the sound, and OnFrame drives Advance until the end, where it loops or
 * halts. Stop drops the file from any state and raises mAttempt, which makes a late answer from
 * the background count for nothing.
 */
#include "platform/engine/video/VideoPlayer.h"

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/BackgroundLoading.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/video/VideoPictures.h"
#include "platform/engine/video/VideoSound.h"

namespace ferro {

FERRO_DESCRIBE(VideoPlayer) {}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetPath(std::string path) {
    Stop();
    mPath = std::move(path);
}

void VideoPlayer::SetTargetTexture(const Ref<RenderTexture>& target) {
    mTarget = target;
}

void VideoPlayer::Prepare() {
    if (IsPrepared() || std::exchange(mPreparing, true)) return;
    // The path is copied because SetPath may change mPath meanwhile. An answer counts only for the
    // attempt it was asked in: asked at 0, it is dropped once Stop has made that 1.
    BackgroundLoading::Run([player = Handle(this), attempt = mAttempt, path = mPath]() -> BackgroundLoading::Finish {
        try {
            return [=, pictures = std::make_shared<VideoPictures>(path), sound = OpenVideoSound(path)] {
                if (player && player->mAttempt == attempt) player->FinishPreparing(pictures, sound);
            };
        } catch (const std::exception& failure) {
            return [=, reason = std::string(failure.what())] {
                if (player && player->mAttempt == attempt) player->Fail(reason);
            };
        }
    });
}

void VideoPlayer::Play() {
    if (!IsActiveAndEnabled()) return EngineLog::Warning("The disabled video player of \"{}\" cannot play", GetName());
    if (!IsPrepared()) {
        mPlayWhenPrepared = true;
        Prepare();
    } else if (!mPlaying) {
        Begin();
    }
}

void VideoPlayer::Stop() {
    if (mSound && mAudioSource) mAudioSource->Stop();
    mPictures.reset();
    mSound.reset();
    mPreparing = mPlayWhenPrepared = mPlaying = false;
    ++mAttempt;
}

Ref<Texture> VideoPlayer::GetTexture() const {
    return mTarget ? Ref<Texture>(mTarget) : Ref<Texture>(mPicture);
}

int64_t VideoPlayer::GetFrameCount() const {
    return mPictures ? mPictures->GetFrameCount() : 0;
}

float VideoPlayer::GetFrameRate() const {
    return mPictures ? static_cast<float>(mPictures->GetFrameRate()) : 0;
}

void VideoPlayer::OnFrame() {
    if (!mPlaying || Application::IsPaused()) return;
    try {
        Advance();
    } catch (const DataError& failure) {
        Fail(failure.what());
    }
}

void VideoPlayer::FinishPreparing(std::shared_ptr<VideoPictures> pictures, std::shared_ptr<SampleStream> sound) {
    mPreparing = false;
    mPictures = std::move(pictures);
    mSound = std::move(sound);
    mTime = 0;
    CreatePicture();
    if (std::exchange(mPlayWhenPrepared, false)) Begin();
    // Comes last, so that listeners find the picture made and the playing already begun if Play
    // had asked for it.
    Prepared.Emit(*this);
}

void VideoPlayer::Fail(const std::string& reason) {
    Stop();
    EngineLog::Warning("The video \"{}\" cannot be played: {}", mPath, reason);
    Failed.Emit(*this, reason);
}

void VideoPlayer::Begin() {
    // A freshly opened file is at its start already; only a clock that has moved calls for
    // rewinding.
    if (std::exchange(mTime, 0) > 0) {
        mPictures->Rewind();
        if (mSound) mSound->Rewind();
    }
    mPlaying = true;
    if (mSound && mAudioSource) mAudioSource->PlayStream(mSound);
}

void VideoPlayer::Advance() {
    mTime += Time::GetUnscaledDeltaTime();
    // Done before the test for the end, so that a long frame that runs past it can still bring up
    // a new picture.
    if (mPictures->AdvanceTo(mTime)) ShowPicture();
    if (!mPictures->IsOverAt(mTime)) return;
    mPlaying = false;
    if (mLooping) Begin();
}

void VideoPlayer::CreatePicture() {
    // The picture gets the target's proportions through black bars, so that stretching it over the target is right.
    const glm::ivec2 video{mPictures->GetWidth(), mPictures->GetHeight()};
    glm::ivec2 size = video;
    if (mTarget) {
        const double aspect = static_cast<double>(mTarget->GetWidth()) / mTarget->GetHeight();
        // At most one side grows: 1280x720 for a target twice as wide as high gives max(1280,
        // 1440) by max(720, 640), so 1440x720.
        size = glm::max(video, {RoundToInt(video.y * aspect), RoundToInt(video.x / aspect)});
    }
    size = glm::min(size, Image::kMaxSide);
    mPicture = MakeAsset<Texture2D>(size.x, size.y);
    mPicture->SetWrap(TextureWrap::Clamp);
    mPicture->Fill(Color::Black());
}

void VideoPlayer::ShowPicture() {
    if (!mPicture) return;
    const int width = mPictures->GetWidth(), height = mPictures->GetHeight();
    const int left = (mPicture->GetWidth() - width) / 2, bottom = (mPicture->GetHeight() - height) / 2;
    const std::span<uint8_t> texels = mPicture->GetRawData();
    // A side cut down to kMaxSide can be smaller than the video, which makes left or bottom
    // negative; nothing is copied then.
    if (texels.empty() || width > mPicture->GetWidth() || height > mPicture->GetHeight()) return;
    const size_t rowBytes = width * sizeof(Color32);
    for (int y = 0; y < height; ++y) {
        // For 1280x720 in 1440x720, left is 80 and bottom 0, so row 2 starts at texel 2 * 1440 +
        // 80 = 2960. The bars keep the black from CreatePicture.
        const size_t start = (static_cast<size_t>(bottom + y) * mPicture->GetWidth() + left) * sizeof(Color32);
        std::ranges::copy(mPictures->GetPixels().subspan(y * rowBytes, rowBytes), texels.begin() + start);
    }
    mPicture->Apply();
    if (mTarget) Graphics::Blit(mPicture, mTarget);
}

}  // namespace ferro
