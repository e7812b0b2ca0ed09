#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// Percent-escapes all but letters, digits and "-._~".
std::string EscapeUrlComponent(std::string_view text);

/// Percent-escapes blanks, control characters, bytes beyond ASCII and the few signs that no URL may hold.
/// Separators and existing escapes stay as they are.
std::string EscapeIllegalUrlBytes(std::string_view url);

}  // namespace ferro
