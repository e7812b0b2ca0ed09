#pragma once

#include "platform/engine/base/Bytes.h"

// zlib streams, with their header and checksum. Any thread may use these.
namespace ferro {

struct DataDeflate {
    /// Returns the destination's length, or -1 for a stream that is damaged, cut short or too long for it. What follows
    /// the stream is ignored, and what the output does not reach stays as it was.
    static int Inflate(ByteView source, std::span<uint8_t> destination);
};

struct DataConvert {
    static constexpr uint32_t kFailed = 0xFFFFFFFF;

    /// Returns the stream's length, or kFailed when it does not fit.
    static uint32_t Deflate(std::span<uint8_t> destination, ByteView source);
    /// A destination of this size is large enough for any source of `length` bytes.
    static size_t DeflateBound(size_t length);
};

}  // namespace ferro
