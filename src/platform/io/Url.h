#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferro {

struct UrlParts {
    std::string scheme;     ///< In lower case.
    std::string authority;  ///< Host and port as written.
    std::string host;       ///< An IPv6 address comes without its brackets.
    std::string port;       ///< Empty when the URL names none.
    std::string target;     ///< Path and query, at least "/", with illegal bytes escaped.
};

/// None without a scheme or a host, or with a port that is none.
std::optional<UrlParts> SplitUrl(std::string_view url);

/// Percent-escapes all but letters, digits and "-._~".
std::string EscapeUrlComponent(std::string_view text);

/// Percent-escapes blanks, control characters, bytes beyond ASCII and the few signs that no URL may hold.
/// Separators and existing escapes stay as they are.
std::string EscapeIllegalUrlBytes(std::string_view url);

}  // namespace ferro
