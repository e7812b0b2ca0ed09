#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/audio/SampleStream.h"
#include "platform/engine/base/Math.h"

namespace ferro {

/// Samples that the mixer holds. Needs an open AudioDevice.
class SoundBuffer {
public:
    SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    ~SoundBuffer();

    /// With `toMono` two channels are mixed into one, as only such a sound can be given a direction.
    void Fill(std::span<const int16_t> samples, SoundFormat format, bool toMono);
    unsigned GetName() const { return mName; }

private:
    unsigned mName = 0;
};

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    Vector3 direction;  ///< From the listener and in its axes; zero for a sound that comes from nowhere.

    bool operator==(const VoiceSettings&) const = default;
};

/// One sound in the mixer, from its start to its end. It starts with the first Update. Needs an open AudioDevice.
class Voice {
public:
    explicit Voice(std::shared_ptr<const SoundBuffer> whole);
    Voice(std::shared_ptr<SampleStream> stream, bool toMono);
    Voice(const Voice&) = delete;
    ~Voice();

    /// Also decodes ahead for a stream. Not to be called while the sound is to stay paused.
    void Update(const VoiceSettings& settings);
    /// Until the next Update.
    void Pause();
    /// True too when the mixer had no room for another sound.
    bool HasEnded() const;

private:
    Voice();

    void Apply(const VoiceSettings& settings);
    void Refill();
    bool ReadChunk();
    int Query(int parameter) const;

    unsigned mName = 0;
    VoiceSettings mSettings{.gain = -1};
    std::shared_ptr<const SoundBuffer> mWhole;
    std::shared_ptr<SampleStream> mStream;
    std::vector<std::unique_ptr<SoundBuffer>> mQueued;  ///< The oldest first.
    std::vector<std::unique_ptr<SoundBuffer>> mPlayed;  ///< Unqueued, to be filled again.
    std::vector<int16_t> mChunk;
    bool mToMono = false;
    bool mStreamEnded = false;
};

}  // namespace ferro
