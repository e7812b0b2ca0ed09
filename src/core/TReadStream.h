#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Reads little-endian records from bytes that outlive it. Each Read returns how many bytes its value stands for.
class TReadStream {
public:
    explicit TReadStream(ByteView buffer) : mRest(buffer) {}

    /// With fewer than 4 bytes left these consume them and throw DataError.
    int Read(int32_t& value) { return ReadWord(&value); }
    int Read(uint32_t& value) { return ReadWord(&value); }
    int Read(float& value) { return ReadWord(&value); }
    /// A count, then that many ASCII characters or as many as are left; other bytes read as "?". A negative count
    /// throws DataError.
    int64_t Read(std::string& text);
    /// Fills `height` bytes of each of the first `width` rows, as far as the input lasts. Throws DataError for a grid
    /// smaller than that.
    int64_t Read(std::span<Bytes> rows, int width, int height);

    /// Moves forward, at most to the end.
    void Seek(size_t offset) { Take(offset); }
    size_t GetSpace() const { return mRest.size(); }

private:
    ByteView Take(size_t atMost);
    int ReadWord(void* word);

    ByteView mRest;
};

struct StructOperateHelper {
    /// The first bytes as a `T`; none when there are too few.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    static std::optional<T> ByteToStruct(ByteView bytes) {
        if (bytes.size() < sizeof(T)) return std::nullopt;
        T value;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }
};

}  // namespace ferro
