#include "core/DataDeflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <utility>

namespace ferro {

int DataDeflate::Inflate(ByteView source, std::span<uint8_t> destination) {
    if (!std::in_range<int>(source.size()) || !std::in_range<int>(destination.size())) return -1;
    // zlib refuses a null destination even when it has nothing to write.
    uint8_t unused = 0;
    z_stream stream{};
    stream.next_in = source.data();
    stream.avail_in = source.size();
    stream.next_out = destination.empty() ? &unused : destination.data();
    stream.avail_out = destination.size();
    if (inflateInit(&stream) != Z_OK) return -1;
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return status == Z_STREAM_END ? static_cast<int>(destination.size()) : -1;
}

uint32_t DataConvert::Deflate(std::span<uint8_t> destination, ByteView source) {
    uLongf length = destination.size();
    const int status = compress(destination.data(), &length, source.data(), source.size());
    return status == Z_OK && length < kFailed ? length : kFailed;
}

size_t DataConvert::DeflateBound(size_t length) {
    return compressBound(length);
}

}  // namespace ferro
