/*
 * Helpers for ASCII case, cutting and replacing, number parsing and conversion between the UTF
 * forms. The conversions do not fail on bad input but put U+FFFD in its place. They sort out what
 * is invalid first, because the utf8::unchecked functions they use rely on valid input.
 */
#include "platform/engine/base/Text.h"

#include <utf8.h>

#include <algorithm>
#include <charconv>

namespace ferro {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

char LowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLeadSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendCharacter(std::string& text, char32_t character) {
    // Surrogates and values above 0x10FFFF are no characters and have no valid UTF-8 form.
    const bool valid = character <= 0x10FFFF && !IsLeadSurrogate(character) && !IsTrailSurrogate(character);
    utf8::unchecked::append(valid ? character : kReplacementCharacter, std::back_inserter(text));
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus but no plus. The plus of "+-5" is kept so that the text is
    // refused and not read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "12a" gives 12 without an error;
    // only the end position shows the rest.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerLetter);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), UpperLetter);
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerLetter, LowerLetter);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " ab " the first is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    // Each round cuts off one piece and its separator; what remains is the last piece. "a,,b"
    // gives "a", "" and "b", and an empty text gives one empty piece, so the result is never
    // empty.
    for (size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
        pieces.push_back(text.substr(0, end));
    }
    pieces.push_back(text);
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 each time and the loop would never end. Replacing "aa"
    // by "b" in "aaa" gives "ba".
    for (size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return Parse<int32_t>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text) {
    return Parse<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

bool IsValidUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (auto next = text.begin(); next != text.end();) {
        // Copies the valid run up to the first bad sequence, then replaces a single byte and tries
        // again from the next. A character cut short after two of its three bytes thus gives two
        // U+FFFD.
        const auto invalid = utf8::find_invalid(next, text.end());
        utf8::unchecked::utf8to32(next, invalid, std::back_inserter(result));
        if (invalid == text.end()) break;
        result += kReplacementCharacter;
        next = invalid + 1;
    }
    return result;
}

std::u16string ToUtf16(std::string_view text) {
    // The round trip yields valid UTF-8, so this calls itself only once.
    if (!IsValidUtf8(text)) return ToUtf16(ToUtf8(ToUtf32(text)));
    std::u16string result;
    utf8::unchecked::utf8to16(text.begin(), text.end(), std::back_inserter(result));
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a lead directly followed by a trail makes a character: 0xD83D 0xDE00 becomes the
        // four bytes of U+1F600, and the extra step skips the trail. A lone half goes to
        // AppendCharacter, which replaces it.
        if (IsLeadSurrogate(text[i]) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
            utf8::unchecked::utf16to8(text.begin() + i, text.begin() + i + 2, std::back_inserter(result));
            ++i;
        } else {
            AppendCharacter(result, text[i]);
        }
    }
    return result;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t character : text) AppendCharacter(result, character);
    return result;
}

}  // namespace ferro
