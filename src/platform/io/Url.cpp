/*
 * Splits URLs into the parts that a connection needs, and percent-escapes text. Both public
 * escapers share one byte loop and differ only in the signs they keep. SplitUrl escapes the whole
 * URL before it cuts it, so the host holds escaped text too.
 */
#include "platform/io/Url.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string EscapeAllBut(std::string_view text, std::string_view keptSigns) {
    std::string result;
    for (const char c : text) {
        if (IsLetterOrDigit(c) || keptSigns.find(c) != keptSigns.npos) {
            result += c;
        } else {
            // Where char is signed, a byte beyond ASCII would be formatted as a negative number
            // without the cast; 0xE9 becomes "%E9".
            result += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return result;
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
    constexpr std::string_view kSchemeEnd = "://";
    const std::string text = EscapeIllegalUrlBytes(url.substr(0, url.find('#')));
    const size_t schemeEnd = text.find(kSchemeEnd);
    if (schemeEnd == text.npos) return std::nullopt;
    const size_t hostStart = schemeEnd + kSchemeEnd.size();
    const size_t targetStart = std::min(text.find_first_of("/?", hostStart), text.size());

    UrlParts parts{.scheme = ToLower(text.substr(0, schemeEnd)), .target = text.substr(targetStart)};
    if (!parts.target.starts_with('/')) parts.target.insert(0, "/");
    parts.host = parts.authority = text.substr(hostStart, targetStart - hostStart);
    // A closing bracket at the end means that the colons belong to an IPv6 address: "[::1]" has no
    // port, while "[::1]:80" has port 80.
    if (const size_t colon = parts.host.rfind(':'); colon != text.npos && !parts.host.ends_with(']')) {
        parts.port = parts.host.substr(colon + 1);
        parts.host.resize(colon);
        const int port = ParseInt(parts.port).value_or(-1);
        if (port < 0 || port > UINT16_MAX) return std::nullopt;
    }
    if (parts.host.starts_with('[') && parts.host.ends_with(']'))
        parts.host = parts.host.substr(1, parts.host.size() - 2);
    if (parts.host.empty()) return std::nullopt;
    return parts;
}

std::string EscapeUrlComponent(std::string_view text) {
    // The percent sign is not kept, so text must pass through here only once: "a%20" becomes
    // "a%2520".
    return EscapeAllBut(text, "-._~");
}

std::string EscapeIllegalUrlBytes(std::string_view url) {
    return EscapeAllBut(url, "-._~:/?#[]@!$&'()*+,;=%");
}

}  // namespace ferro
