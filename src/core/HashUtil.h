#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ferro {

/// Folds values into a 32-bit hash that wraps around.
struct HashUtil {
    static constexpr int32_t cHash = 5381;

    static constexpr int32_t InitHashValue() { return cHash; }

    static constexpr void HashCode(int32_t& hash, uint8_t byte) {
        hash = static_cast<int32_t>(static_cast<uint32_t>(hash) * 33 + byte);
    }

    /// Its four bytes, the lowest first.
    static constexpr void HashCode(int32_t& hash, int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) HashCode(hash, static_cast<uint8_t>(value >> shift));
    }

    /// The text's own hash code, which holds for this run only.
    static void HashCode(int32_t& hash, std::string_view text) {
        HashCode(hash, static_cast<int32_t>(std::hash<std::string_view>()(text)));
    }
};

}  // namespace ferro
