#pragma once

#include <cstdint>
#include <span>

namespace ferro {

struct SoundFormat {
    int channels = 1;  ///< 1 or 2.
    int frequency = 0;
};

/// Sound that is decoded as it is needed. One thread at a time may use it.
class SampleStream {
public:
    virtual ~SampleStream() = default;

    virtual SoundFormat GetFormat() const = 0;
    /// Writes whole frames, their channels interleaved, and returns the number of samples: 0 at the end.
    virtual size_t Read(std::span<int16_t> samples) = 0;
    virtual void Rewind() = 0;
};

}  // namespace ferro
