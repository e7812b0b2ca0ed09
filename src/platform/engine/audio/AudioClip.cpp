/*
 * Turns sound files into clips and clips into voices. DecodeSound reads the options and, for a
 * whole clip preloaded in the foreground, decodes the samples before the clip exists; the maker it
 * returns then builds the clip. Later loading goes through LoadAudioData, which ends in SetSamples
 * or in the Failed state. Whether mFile is still held decides how CreateVoice plays: from the file
 * or from the decoded samples.
 */
#include "platform/engine/audio/AudioClip.h"

#include "platform/engine/audio/SoundFile.h"
#include "platform/engine/audio/Voice.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/content/BackgroundLoading.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

/// Longer clips are streamed unless their bundle says otherwise.
constexpr float kLongestWholeClip = 10;

AssetMaker DecodeSound(SourceFile& source) {
    const auto file = std::make_shared<const Bytes>(std::move(source.content));
    SoundFile sound(file);
    const bool stream = source.options["stream"].AsBool(sound.GetLength() > kLongestWholeClip);
    const bool background = source.options["background"].AsBool(false);
    const bool preload = source.options["preload"].AsBool(true);
    std::optional<std::vector<int16_t>> samples;
    if (!stream && !background && preload) samples = sound.ReadAll();

    return [=, samples = std::move(samples)](ImportContext& context) mutable {
        const auto clip =
            MakeAsset<AudioClip>(file, stream ? AudioLoadType::Streaming : AudioLoadType::Whole, background);
        if (samples) clip->SetSamples(std::move(*samples));
        // Starts the decoding of a background clip only. A clip that got its samples above, or one
        // that is streamed, is Loaded already, so the call returns at once.
        if (preload) clip->LoadAudioData();
        context.Add(clip);
    };
}

const Importer gImporter({".ogg", ".wav"}, &AudioClip::StaticType, &DecodeSound);

}  // namespace

FERRO_DESCRIBE(AudioClip) {}

AudioClip::AudioClip(std::shared_ptr<const Bytes> file, AudioLoadType loadType, bool loadInBackground)
    : mFile(std::move(file)),
      mLoadType(loadType),
      mLoadState(loadType == AudioLoadType::Streaming ? AudioLoadState::Loaded : AudioLoadState::Unloaded),
      mLoadInBackground(loadInBackground) {
    const SoundFile sound(mFile);
    mFormat = sound.GetFormat();
    mLength = sound.GetLength();
}

void AudioClip::LoadAudioData() {
    if (mLoadState != AudioLoadState::Unloaded) return;
    mLoadState = AudioLoadState::Loading;
    const auto decode = [file = mFile, clip = Handle<AudioClip>(this)]() -> BackgroundLoading::Finish {
        try {
            // ReadAll runs while this lambda is being made, so what it throws is caught below. The
            // clip itself is touched only when the lambda is called, and only if it still exists
            // then.
            return [clip, samples = SoundFile(file).ReadAll()]() mutable {
                if (clip) clip->SetSamples(std::move(samples));
            };
        } catch (const std::exception& failure) {
            return [clip, reason = std::string(failure.what())] {
                if (!clip) return;
                clip->mLoadState = AudioLoadState::Failed;
                EngineLog::Error("Sound \"{}\" cannot be loaded: {}", clip->GetName(), reason);
            };
        }
    };
    mLoadInBackground ? BackgroundLoading::Run(decode) : decode()();
}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
    mSamples = std::move(samples);
    mLoadState = AudioLoadState::Loaded;
    mFile.reset();
}

std::unique_ptr<Voice> AudioClip::CreateVoice(bool positional) {
    // Each voice gets a decoder of its own, since a SoundFile has a single read position.
    if (mFile) return std::make_unique<Voice>(std::make_shared<SoundFile>(mFile), positional);
    // Voices that overlap share one buffer. It goes with the last of them, and the next voice
    // fills a new one from mSamples.
    std::shared_ptr<SoundBuffer> buffer = mBuffers[positional].lock();
    if (!buffer) {
        mBuffers[positional] = buffer = std::make_shared<SoundBuffer>();
        buffer->Fill(mSamples, mFormat, positional);
    }
    return std::make_unique<Voice>(std::move(buffer));
}

void AudioClip::OnDestroy() {
    mFile.reset();
    // Assigning an empty vector gives the memory back, which clear() would not.
    mSamples = std::vector<int16_t>();
}

}  // namespace ferro
