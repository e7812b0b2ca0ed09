#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// The system would read such a name otherwise than it stands: cut at a NUL, or broken across lines.
bool HoldsControlCharacters(std::string_view text);

/// The text as one line shows it, each control character written as \xNN.
std::string Printable(std::string_view text);

}  // namespace ferro
