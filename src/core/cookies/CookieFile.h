#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// The constants of saved script tables.
struct Define {
    static constexpr int32_t WINCLIENT_COOKIE_FILE = 0x434F4F4B;
    static constexpr int32_t COOKIE_FILE_VERSION = 1;
    static constexpr const char* COOKIE_VAR = "Cookies";
    static constexpr const char* COOKIE_COMMON = "common";
    static constexpr const char* COOKIE_FILE_PATH = "./cookies/";

    /// Older clients saved tables as deeply nested as Lua's stack let them, two places a table within its 8,000 for a
    /// call: some 3,990. A load takes as many, and the client saves no deeper table.
    static constexpr int kDeepestNesting = 3990;
    /// A table that fails to load keeps so many of its latest failed files.
    static constexpr int kKeptFailures = 3;

    /// The setting "keys.cookie_seed".
    static uint32_t CFGFILE_SEED();
};

/// The ".cfg" format: three little-endian words (signature, version, the text's length), then the text's zlib stream,
/// padded with zeros to the text's length where it is shorter, under the block cipher. Any thread may use it.
struct CookieFile {
    /// Throws DataError when the text cannot be compressed.
    static Bytes Encode(std::string_view text);
    /// Under the seed of CFGFILE_SEED. Throws DataError with what is wrong.
    static std::string Decode(Bytes content, uint32_t seed);
};

}  // namespace ferro
