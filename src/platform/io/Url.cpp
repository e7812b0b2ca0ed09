#include "platform/io/Url.h"

#include <fmt/format.h>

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
            result += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return result;
}

}  // namespace

std::string EscapeUrlComponent(std::string_view text) {
    return EscapeAllBut(text, "-._~");
}

std::string EscapeIllegalUrlBytes(std::string_view url) {
    return EscapeAllBut(url, "-._~:/?#[]@!$&'()*+,;=%");
}

}  // namespace ferro
