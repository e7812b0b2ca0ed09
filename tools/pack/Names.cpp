/*
 * Finds the control characters of a text and writes them visibly, both by the same test.
 */
#include "Names.h"

#include <fmt/format.h>

#include <algorithm>

namespace ferro {
namespace {

bool IsControl(char c) {
    // Without the cast, a UTF-8 byte such as 0xc3 could count as negative, thus below 0x20.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

}  // namespace

bool HoldsControlCharacters(std::string_view text) {
    return std::ranges::any_of(text, IsControl);
}

std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        shown += IsControl(c) ? fmt::format("\\x{:02x}", static_cast<unsigned char>(c)) : std::string(1, c);
    }
    return shown;
}

}  // namespace ferro
