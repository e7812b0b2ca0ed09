#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Text is UTF-8. Nothing here depends on the locale, and letter case means ASCII letters only.
namespace ferro {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string_view Trim(std::string_view text);
/// Empty pieces are kept. The pieces point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// One pass from the left: what a replacement forms is not looked at again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The whole text must be one decimal number that fits; a sign and surrounding blanks are allowed.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

bool IsValidUtf8(std::string_view text);
/// What is not valid in the source becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// A map by name that is searched without building a string.
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

}  // namespace ferro
