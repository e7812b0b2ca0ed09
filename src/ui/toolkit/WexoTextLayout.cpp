// Reading the codes of a text, and breaking it into lines.

#include <algorithm>
#include <span>

#include "ui/toolkit/WexoText.h"

namespace ferro {
namespace {

using Character = TextLayout::Character;
using Line = TextLayout::Line;

/// Sums of advances may miss a whole number by their last digits.
constexpr float kTolerance = 0.01f;
// Caps the search for a closing bracket at ten characters, so a stray [ in a long text costs no
// scan to its end.
constexpr size_t kLongestCode = std::u32string_view(U"[RRGGBBAA]").size();

// Matched by exact letter, so [B] is no code and stays in the text. A new style needs a row here
// and a flag in Character.
constexpr std::pair<char32_t, bool Character::*> kStyleCodes[] = {
    {U'b', &Character::bold}, {U'i', &Character::italic}, {U'u', &Character::underline}, {U's', &Character::strike}};

// Both lists matter only where no blank stands between the two characters; after a blank, a line
// may begin with any of these.
constexpr std::u32string_view kNeverFirstInLine = U"，。、；：？！）》」』】…”’,.;:?!)";
constexpr std::u32string_view kNeverLastInLine = U"（《「『【“‘(";

// Six digits leave alpha at 255. The digits are listed twice, sixteen places apart, so the
// remainder by 16 drops the case: F is found at 31 and gives 15, and FF becomes 15 * 16 + 15 =
// 255.
std::optional<Color32> ParseColor(std::u32string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    constexpr std::u32string_view kDigits = U"0123456789abcdef0123456789ABCDEF";
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const size_t high = kDigits.find(digits[i]), low = kDigits.find(digits[i + 1]);
        if (high == kDigits.npos || low == kDigits.npos) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(high % 16 * 16 + low % 16);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

/// The colour and the styles that are in force.
class CodeReader {
public:
    const Character& GetStyle() const { return mStyle; }

    /// Applies the code that `text` begins with and answers its length; 0 when it begins with none.
    size_t Read(std::u32string_view text) {
        // For "[b]x" the bracket is found at 2, Apply gets "b", and the answer is 3. Whatever
        // Apply refuses, such as "[]", gives 0 and is kept as ordinary text.
        const size_t close = text.starts_with(U'[') ? text.substr(0, kLongestCode).find(U']') : text.npos;
        return close != text.npos && Apply(text.substr(1, close - 1)) ? close + 1 : 0;
    }

private:
    bool Apply(std::u32string_view code) {
        if (code == U"-") {
            // A [-] without an open colour is still swallowed, but changes nothing.
            if (mOuterColors.empty()) return true;
            mStyle.color = mOuterColors.back();
            mOuterColors.pop_back();
            return true;
        }
        if (const std::optional<Color32> color = ParseColor(code)) {
            // Colours nest: the one in force is put aside, and the matching [-] brings it back.
            mOuterColors.push_back(std::exchange(mStyle.color, *color));
            return true;
        }
        const bool ends = code.starts_with(U'/');
        for (const auto& [letter, flag] : kStyleCodes) {
            if (code.size() != (ends ? 2 : 1) || code.back() != letter) continue;
            // Styles are plain flags and do not nest: after [b][b] a single [/b] ends bold.
            mStyle.*flag = !ends;
            return true;
        }
        return false;
    }

    Character mStyle;
    std::vector<Color32> mOuterColors;
};

// The no-break space U+00A0 and the tab are not among them, so neither allows a break on its own
// account.
bool IsBlank(char32_t code) {
    return code == U' ' || (code >= U'\u2009' && code <= U'\u200B') || code == U'\u3000';
}

/// Of the scripts that are written without blanks between their words.
bool StandsAlone(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF) || (code >= 0x20000 && code <= 0x3FFFF);
}

// The order of the tests keeps a run of blanks on the line it follows: in "ab  cd" the only break
// lies between the second blank and the c.
bool MayBreakBetween(char32_t before, char32_t after) {
    if (IsBlank(after)) return false;
    if (IsBlank(before)) return true;
    return (StandsAlone(before) || StandsAlone(after)) && kNeverFirstInLine.find(after) == kNeverFirstInLine.npos &&
           kNeverLastInLine.find(before) == kNeverLastInLine.npos;
}

}  // namespace

// Codes leave no character behind, but `index` still counts them: in "[b]a" with encoding, the a
// has index 3.
TextLayout WexoText::Measure(std::u32string_view text) const {
    TextLayout layout;
    layout.textLength = static_cast<int>(text.size());
    layout.letterHeight = fontSize * fontScale;
    layout.characters.reserve(text.size());
    CodeReader codes;
    for (size_t i = 0; i < text.size();) {
        if (const size_t length = encoding ? codes.Read(text.substr(i)) : 0) {
            i += length;
            continue;
        }
        Character& character = layout.characters.emplace_back(codes.GetStyle());
        character.code = text[i];
        character.index = static_cast<int>(i++);
        // A platform font has these styles in its glyphs.
        character.bold |= bitmapFont && (fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic);
        character.italic |= bitmapFont && (fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic);
    }

    // Asks for the glyphs of the whole text together, before the first width is looked up.
    RequestCharacters(layout);
    // A control character has no width and also cuts the pairing, so the letter after a line feed
    // is measured as if nothing came before it.
    char32_t previous = 0;
    for (Character& character : layout.characters) {
        const bool control = character.code < U' ';
        character.advance = control ? 0 : GetGlyphWidth(character.code, previous, character.bold);
        previous = control ? 0 : character.code;
    }
    return layout;
}

// The longest run from `begin` that fits, cut after a word if it holds one. Blanks may hang over the edge.
Line WexoText::FindLine(const TextLayout& layout, int begin) const {
    // With advances of 10, no spacing and a region 50 wide, "abc defg" notes a break before d, at
    // a width of 30. The e would reach 60, so the line falls back to that note, and the next one
    // begins at d.
    const std::vector<Character>& characters = layout.characters;
    Line line{.begin = begin, .end = begin}, atLastWord = line;
    float pen = 0;
    for (; line.end < std::ssize(characters) && characters[line.end].code != U'\n'; ++line.end) {
        const Character& next = characters[line.end];
        // The first character is taken however wide it is. Each wrapped line thus holds at least
        // one, without which Wrap would never get past it.
        const bool first = line.end == begin, blank = IsBlank(next.code);
        if (!first && MayBreakBetween(characters[line.end - 1].code, next.code)) atLastWord = line;
        if (!first && !blank && pen + next.advance > region.x + kTolerance) {
            // Where only one line is allowed, it is filled up to the edge, even in the middle of a
            // word.
            if (atLastWord.end > begin && maxLines != 1) line = atLastWord;
            line.wrapped = true;
            return line;
        }
        if (!blank || keepCharCount) line.width = pen + next.advance;
        // Characters without an advance get no spacing either, so they leave the pen where it is.
        if (next.advance > 0) pen += next.advance + spacing.x;
    }
    // Blanks that the text itself ends with do count, as far as there is room for them.
    line.width = std::max(line.width, std::min(pen - (pen > 0 ? spacing.x : 0), region.x));
    return line;
}

void WexoText::Wrap(TextLayout& layout) const {
    layout.lines.clear();
    layout.lineHeight = layout.letterHeight + spacing.y;
    layout.size = {0, 0};
    layout.fits = true;
    const int count = static_cast<int>(layout.characters.size());
    // The bound is inclusive so that an empty text, or one that ends in a line feed, still gets a
    // last empty line: "a\n" gives the lines [0, 1) and [2, 2).
    for (int begin = 0; begin <= count;) {
        const float bottom = layout.lines.size() * layout.lineHeight + layout.letterHeight;
        const bool tooLow = bottom > region.y + kTolerance;
        const bool tooMany = maxLines > 0 && std::ssize(layout.lines) == maxLines;
        if (tooLow || tooMany) layout.fits = false;
        // The first line shows in any case.
        if (tooMany || (tooLow && !layout.lines.empty())) break;

        const Line& line = layout.lines.emplace_back(FindLine(layout, begin));
        if (line.width > region.x + kTolerance && !(keepCharCount && line.wrapped)) layout.fits = false;
        layout.size = glm::max(layout.size, Vector2(line.width, bottom));
        // Steps over the line feed that ended the line; a wrapped line has none, and its end is
        // the next line's first character.
        begin = line.wrapped ? line.end : line.end + 1;
    }
    // A region without bounds has no edge to align to, so the widest line takes its place.
    Align(layout, region.x < kUnbounded ? region.x : layout.size.x);
}

void WexoText::Align(TextLayout& layout, float width) const {
    for (Line& line : layout.lines) {
        const std::span characters(layout.characters.data() + line.begin, layout.characters.data() + line.end);
        const float spare = std::max(width - line.width, 0.f);
        const float share = alignment == TextAlignment::Right ? 1 : alignment == TextAlignment::Center ? 0.5f : 0;
        // On whole pixels a platform font stays sharp.
        line.left = std::floor(spare * share * pixelDensity + kTolerance) / pixelDensity;

        const auto lastInk = std::find_if(characters.rbegin(), characters.rend(),
                                          [](const Character& character) { return !IsBlank(character.code); });
        // The index of the last character that is not blank, which is also the number of gaps
        // before it. A line of blanks alone gives -1 and is not stretched.
        const auto gaps = characters.rend() - lastInk - 1;
        // Lines that end at a line feed or with the text are not stretched, so a paragraph's last
        // line stays at the left.
        const float stretch = alignment == TextAlignment::Justified && line.wrapped && gaps > 0 ? spare / gaps : 0;
        float pen = line.left;
        for (int i = 0; i < std::ssize(characters); ++i) {
            // Rounds the whole shift, not each gap, so errors do not add up: 10 spare pixels over
            // 4 gaps give shifts of 0, 3, 5, 8 and 10.
            characters[i].x = pen + std::round(stretch * i * pixelDensity) / pixelDensity;
            if (characters[i].advance > 0) pen += characters[i].advance + spacing.x;
        }
    }
}

}  // namespace ferro
