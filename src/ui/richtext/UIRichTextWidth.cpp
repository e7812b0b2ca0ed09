// Measuring a text node.

#include <numeric>

#include "core/BLog.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Text.h"
#include "ui/richtext/UIRichNode.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {
namespace {

// The sum is rounded once, at the end, so that fractions are not lost per character: three widths
// of 7.4 make 22, not 21.
void SumWidths(UIRichText& node) {
    node.width = RoundToInt(std::accumulate(node.textSizeList.begin(), node.textSizeList.end(), 0.f));
}

// Appends to textSizeList, so the node has to come with an empty one. Without a font it goes back
// unmeasured.
UIRichText MeasureDynamic(UIRichText node, float adjustment) {
    const Ref<Font> font = UILabel::GetDynamicFont(node.dynamicFontName);
    if (!font) return node;
    // The font works in pixels and the node in units. With 1.5 units to a pixel, size 18 asks the
    // font for 12, and an advance of 8 pixels counts as 12 units.
    const int size = RoundToInt(node.fontSize / adjustment);
    const std::u32string characters = ToUtf32(ToUtf8(node.text));
    font->RequestCharacters(characters, size, node.fontStyle);
    for (const char32_t character : characters) {
        const std::optional<CharacterInfo> info = font->GetCharacterInfo(character, size, node.fontStyle);
        // A character without info still gets an entry, of zero, because the line breaking uses
        // one index for text and widths.
        node.textSizeList.push_back(info ? info->advance * adjustment : 0);
        // The second unit of a pair fits wherever the first does, so no line ends between them.
        if (character > 0xFFFF) node.textSizeList.push_back(0);
    }
    SumWidths(node);
    return node;
}

}  // namespace

std::vector<UIRichText> UIRichText::CalculateTextWidth(float adjustment) const {
    if (UIHelper::OnlyUseDynamicFont || bitmapFontName.empty()) return {MeasureDynamic(*this, adjustment)};

    UIRichText style = *this;
    style.text.clear();
    const std::string defaultName = UILabel::DefaultFontName();
    // A default name on one side gives way to the name on the other, so a font chosen for one kind
    // serves both. If both are the default, nothing changes.
    if (style.dynamicFontName == defaultName) style.dynamicFontName = style.bitmapFontName;
    if (style.bitmapFontName == defaultName) style.bitmapFontName = style.dynamicFontName;
    const Ref<Font> dynamicFont = UILabel::GetDynamicFont(style.dynamicFontName);
    WexoText ruler;
    ruler.bitmapFont = UILabel::GetSDFFont(style.bitmapFontName, false).Get();
    if (!dynamicFont || !ruler.bitmapFont) return {};
    ruler.SetSize(fontSize);

    std::vector<UIRichText> pieces;
    for (size_t i = 0; i < text.size();) {
        UIRichText piece = style;
        // The first unit decides the font of the piece and also passes the inner loop's test, so
        // each round takes at least one unit and the outer loop ends. If only the middle unit of
        // "abc" has no glyph, three pieces come out.
        piece.useBitmap = ruler.GetGlyphWidth(text[i]) != 0;
        for (; i < text.size(); ++i) {
            const float glyphWidth = ruler.GetGlyphWidth(text[i]);
            if ((glyphWidth != 0) != piece.useBitmap) break;
            piece.text += text[i];
            if (piece.useBitmap) piece.textSizeList.push_back(glyphWidth);
        }
        if (piece.useBitmap) {
            // A depth of their own keeps the pieces of each font together in one draw call.
            piece.depth = ToInteger(depth + 1.0);
            SumWidths(piece);
            pieces.push_back(std::move(piece));
        } else {
            if (UIHelper::openInterceptChar) BLog::Log("[key path] InterceptChar {0}", ToUtf8(piece.text));
            // MeasureDynamic finds its font by dynamicFontName, so the name has to move there
            // before the call. The emptied bitmapFontName leaves the piece with one font name.
            piece.dynamicFontName = std::exchange(piece.bitmapFontName, {});
            pieces.push_back(MeasureDynamic(std::move(piece), adjustment));
        }
    }
    return pieces;
}

}  // namespace ferro
