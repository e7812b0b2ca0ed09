#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ferro {

/// The switch and key of cipher buffers and scrambled names. Set at start-up and only read afterwards.
struct TextEncrypt {
    static inline bool Enabled = false;
    static inline uint32_t Key = 0x2F6B1D53;

    /// The addend of the key: the setting "keys.text_offset".
    static int32_t offset();
    /// Sets Key from the application's package name.
    static void DeriveKey(std::string_view packageName);
};

/// Scrambles the ASCII letters of a file name, the same way on every device.
struct ROTEncrypt {
    /// `direction` 1 scrambles and -1 restores.
    static std::string Do(std::string_view text, uint32_t key, int direction);
    /// The text itself while the text cipher is off.
    static std::string Encode(std::string_view text);
};

}  // namespace ferro
