#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace ferro {

static_assert(std::endian::native == std::endian::little, "numbers are copied to and from the wire as they are");

struct BytesHelper {
    /// Stores `value` little-endian at `position`. Throws std::out_of_range, and stores nothing, if it does not fit.
    template <class T>
    requires std::is_arithmetic_v<T>
    static void MoveToBytes(std::span<uint8_t> bytes, size_t position, T value) {
        if (position > bytes.size() || bytes.size() - position < sizeof value) {
            throw std::out_of_range("the value does not fit the buffer");
        }
        std::memcpy(bytes.data() + position, &value, sizeof value);
    }
};

}  // namespace ferro
