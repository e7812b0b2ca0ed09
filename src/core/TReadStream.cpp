#include "core/TReadStream.h"

#include <algorithm>

#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

constexpr int kWordSize = 4;
constexpr uint8_t kLastAscii = 127;

}  // namespace

int64_t TReadStream::Read(std::string& text) {
    int32_t count = 0;
    Read(count);
    if (count < 0) throw DataError("a text has a negative length");
    text.clear();
    for (const uint8_t byte : Take(count)) text += byte > kLastAscii ? '?' : static_cast<char>(byte);
    return int64_t{count} + kWordSize;
}

int64_t TReadStream::Read(std::span<Bytes> rows, int width, int height) {
    const auto isShort = [&](const Bytes& row) { return std::ssize(row) < height; };
    if (width < 0 || height < 0 || width > std::ssize(rows) || std::ranges::any_of(rows.first(width), isShort)) {
        throw DataError("a grid is smaller than what is read into it");
    }
    int64_t taken = 0;
    for (Bytes& row : rows.first(width)) {
        const ByteView bytes = Take(height);
        std::ranges::copy(bytes, row.begin());
        taken += std::ssize(bytes);
    }
    return taken;
}

ByteView TReadStream::Take(size_t atMost) {
    const ByteView taken = mRest.first(std::min(atMost, mRest.size()));
    mRest = mRest.subspan(taken.size());
    return taken;
}

int TReadStream::ReadWord(void* word) {
    const ByteView bytes = Take(kWordSize);
    if (bytes.size() < kWordSize) throw DataError("the data ends inside a number");
    std::memcpy(word, bytes.data(), kWordSize);
    return kWordSize;
}

}  // namespace ferro
