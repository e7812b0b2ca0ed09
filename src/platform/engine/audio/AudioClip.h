#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/audio/SampleStream.h"
#include "platform/engine/base/Bytes.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

class SoundBuffer;
class Voice;

enum class AudioLoadType {
    Whole,      ///< Decoded once and kept.
    Streaming,  ///< Decoded while it plays; always loaded.
};

enum class AudioLoadState { Unloaded, Loading, Loaded, Failed };

/// A sound. It keeps its file in memory, so it plays on after its bundle has been closed.
class AudioClip final : public Asset {
    FERRO_OBJECT(AudioClip, Asset);

public:
    /// Reads the header of an Ogg or WAV file; throws DataError. A whole clip is still unloaded then.
    AudioClip(std::shared_ptr<const Bytes> file, AudioLoadType loadType, bool loadInBackground = false);

    /// In seconds.
    float GetLength() const { return mLength; }
    AudioLoadType GetLoadType() const { return mLoadType; }
    AudioLoadState GetLoadState() const { return mLoadState; }

    /// Decodes an unloaded clip, inside the call or in the background. Playing a clip does it too.
    void LoadAudioData();
    /// Makes it loaded with the file's samples, decoded elsewhere.
    void SetSamples(std::vector<int16_t> samples);

    /// For a loaded clip and an open device.
    std::unique_ptr<Voice> CreateVoice(bool positional);

private:
    void OnDestroy() override;

    std::shared_ptr<const Bytes> mFile;  ///< Dropped once a whole clip is decoded.
    std::vector<int16_t> mSamples;
    std::array<std::weak_ptr<SoundBuffer>, 2> mBuffers;  ///< The mixer's copies, plain and positional, while they play.
    SoundFormat mFormat;
    float mLength = 0;
    AudioLoadType mLoadType;
    AudioLoadState mLoadState;
    bool mLoadInBackground;
};

}  // namespace ferro
