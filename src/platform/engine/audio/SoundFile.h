#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio/SampleStream.h"
#include "platform/engine/base/Bytes.h"

struct sf_private_tag;

namespace ferro {

/// Decodes an Ogg or WAV file that lies in memory.
class SoundFile : public SampleStream {
public:
    /// Throws DataError for what is no sound of one or two channels.
    explicit SoundFile(std::shared_ptr<const Bytes> file);
    SoundFile(const SoundFile&) = delete;

    SoundFormat GetFormat() const override { return mFormat; }
    size_t Read(std::span<int16_t> samples) override;
    void Rewind() override;

    /// In seconds.
    float GetLength() const { return mLength; }
    /// Throws DataError for a sound that is too long to be held decoded.
    std::vector<int16_t> ReadAll();

private:
    std::shared_ptr<const Bytes> mFile;
    int64_t mOffset = 0;
    std::shared_ptr<sf_private_tag> mDecoder;
    std::vector<float> mDecoded;
    SoundFormat mFormat;
    float mLength = 0;
};

}  // namespace ferro
