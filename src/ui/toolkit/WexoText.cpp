// The glyphs of the three kinds of font.

#include "ui/toolkit/WexoText.h"

#include "assets/ResCommon.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/text/Font.h"
#include "ui/toolkit/UIFont.h"
#include "ui/toolkit/UILabelSDFExt.h"

namespace ferro {
namespace {

// Drawn with the glyph of the ordinary space in bitmap fonts, at half its advance.
constexpr char32_t kThinSpace = U'\u2009';
constexpr float kPerspectiveSdfScale = 0.1f;
// Smaller labels are treated as this size when the scale for the shader is worked out.
constexpr float kSmallestSdfSize = 16;
/// The share of a line of distance-field text that lies above the baseline.
constexpr float kSdfAscent = 0.82f;
// What an art font's shader finds in the whole part of u.
constexpr float kChannelShift = 10;
constexpr float kBoldShift = 5;

struct TextShaders {
    Ref<Shader> fontDefaultShader;
    Ref<Shader> fontOutlineShader;
};

// Only a shader that was found is kept, so a failed search is made again at the next call.
Ref<Shader> FindOnce(Ref<Shader>& kept, std::string_view name) {
    if (!kept) kept = ResCommon::instance().findShader(name);
    return kept;
}

char32_t LookUpAs(char32_t ch) {
    return ch == kThinSpace ? U' ' : ch;
}

float ShareOfAdvance(char32_t ch) {
    return ch == kThinSpace ? 0.5f : 1.f;
}

}  // namespace

Ref<Shader> WexoText::GetFontDefaultShader() {
    return FindOnce(Immortal<TextShaders>().fontDefaultShader, "Unlit/Text");
}

Ref<Shader> WexoText::GetFontOutlineShader() {
    return FindOnce(Immortal<TextShaders>().fontOutlineShader, "Unlit/Text Outline");
}

// A bitmap font has one size of its own, and fontScale makes up the difference: 16 asked of a font
// of 32 gives fontSize 32 and fontScale 0.5. The font must therefore be set before the size.
void WexoText::SetSize(int size) {
    fontSize = bitmapFont ? bitmapFont->GetDefaultSize() : size;
    fontScale = bitmapFont ? static_cast<float>(size) / fontSize : 1;
}

int WexoText::GetPixelSize() const {
    return std::clamp(RoundToInt(fontSize * pixelDensity), 1, Font::kMaxSize);
}

// A platform font has bold shapes of its own, which are better than what a shader makes of the plain ones.
FontStyle WexoText::GetFaceStyle(bool bold) const {
    // The mask drops whatever else fontStyle may hold. A bold character can add the bold bit but a
    // plain one does not remove it.
    const int style = static_cast<int>(fontStyle) & static_cast<int>(FontStyle::BoldAndItalic);
    return static_cast<FontStyle>(bold && boldUseShader ? style | static_cast<int>(FontStyle::Bold) : style);
}

float WexoText::GetGlyphWidth(char32_t ch, char32_t prev, bool isPrintingBoldChar) const {
    // GetGlyph has already applied fontScale to this advance, while the distance-field path below
    // applies it itself and spares the work of building edges.
    if (!bitmapFont || !bitmapFont->IsUsingSDF()) {
        const std::optional<GlyphInfo> glyph = GetGlyph(ch, prev, isPrintingBoldChar);
        return glyph ? glyph->advance : 0;
    }
    const SdfFont& font = *bitmapFont->sdfFontAsset;
    const SdfGlyph* const glyph = font.FindGlyph(LookUpAs(ch));
    if (!glyph) return 0;
    // Rounded up before scaling, so -1.5 counts as -1 and 0.2 as 1. A `prev` of zero means that no
    // character precedes.
    const float kerning = prev && bitmapFont->enableKerning ? std::ceil(font.GetKerning(prev, LookUpAs(ch))) : 0;
    return (GetSdfAdvance(ch, glyph->xAdvance, isPrintingBoldChar) + kerning) * fontScale;
}

// The bitmap font wins when both fonts are set. The three helpers return unscaled values, and
// fontScale is applied here alone; the texture coordinates do not depend on it.
std::optional<WexoText::GlyphInfo> WexoText::GetGlyph(char32_t ch, char32_t prev, bool isPrintingBoldChar) const {
    std::optional<GlyphInfo> glyph;
    if (bitmapFont) {
        glyph =
            bitmapFont->IsUsingSDF() ? GetSdfGlyph(ch, prev, isPrintingBoldChar) : GetArtGlyph(ch, isPrintingBoldChar);
    } else if (dynamicFont) {
        glyph = GetDynamicGlyph(ch, isPrintingBoldChar);
    }
    if (glyph) {
        glyph->edges *= fontScale;
        glyph->advance *= fontScale;
    }
    return glyph;
}

// From the font's own units to fontSize: with a size of 32, a PointSize of 64 and a Scale of 1 it
// is 0.5, or 0.05 when not orthographic. Only valid with a distance-field font.
float WexoText::GetSdfScale() const {
    const SdfFace& face = bitmapFont->sdfFontAsset->GetFace();
    return (orthographic ? 1 : kPerspectiveSdfScale) * fontSize / face.PointSize * face.Scale;
}

float WexoText::GetSdfAdvance(char32_t ch, float xAdvance, bool bold) const {
    // Bold and an effect together widen the advance once, not twice.
    const bool widened = (bold && boldUseShader) || effectStyle != TextEffect::None;
    return xAdvance * UILabelSDFExt::advanceCorrection *
           (LookUpAs(ch) == U' ' ? UILabelSDFExt::sdfSpaceMultiplier : 1) *
           (widened ? UILabelSDFExt::effect_advance : 1) * ShareOfAdvance(ch);
}

// The room an effect needs around a glyph, for both sides together. With a face padding of 10,
// Outline32 gives 10 and Outline8 gives 4. Bold sets a minimum of 1 and is not added on top.
float WexoText::GetStylePadding(bool bold, TextEffect style) const {
    constexpr float kBoldPadding = 0.5f;
    const float padding = bitmapFont && bitmapFont->IsUsingSDF() ? bitmapFont->sdfFontAsset->GetFace().Padding : 0;
    float half = 0;
    switch (style) {
        case TextEffect::Shadow:
        case TextEffect::Outline32:
        case TextEffect::OutlineAndShadow: half = padding / 2; break;
        case TextEffect::Outline:
        case TextEffect::Outline8: half = padding / 5; break;
        case TextEffect::Outline16: half = padding / 3; break;
        case TextEffect::None: break;
    }
    return 2 * (bold ? std::max(half, kBoldPadding) : half);
}

std::optional<WexoText::GlyphInfo> WexoText::GetSdfGlyph(char32_t ch, char32_t prev, bool bold) const {
    const SdfFont& font = *bitmapFont->sdfFontAsset;
    const SdfGlyph* const glyph = font.FindGlyph(LookUpAs(ch));
    if (!glyph) return std::nullopt;
    const float kerning = prev && bitmapFont->enableKerning ? font.GetKerning(prev, LookUpAs(ch)) : 0;
    // In atlas units. The same margin widens the quad and the part of the atlas it shows, so the
    // glyph keeps its size and place: with a margin of 3, a glyph 20 wide gets a quad of 26 units
    // that starts 3 further left.
    const float margin = curSDFMat ? 1 + GetStylePadding(bold && boldUseShader, effectStyle) : 0;
    const float scale = GetSdfScale(), size = glyph->scale * scale;
    const float left = size * (glyph->xOffset + kerning - margin);
    // The correction lowers the glyph, and GetPenDrop takes the usual amount of it back.
    const float top = size * (glyph->yOffset + margin) - UILabelSDFExt::baselineCorrection * (scale + scale * scale);
    const float width = font.GetFace().AtlasWidth, height = font.GetFace().AtlasHeight;
    const float shaderScale = std::max(lblFontSize, kSmallestSdfSize) * UILabelSDFExt::uv2ScaleCorrection * scale;
    // The atlas counts y from the top and texture coordinates from the bottom, hence the
    // subtractions from 1. In extraUv the channel, counted from one in the font, is passed from
    // zero, and the sign of the second value tells the shader whether the character is bold.
    return GlyphInfo{
        .edges = {left, top - size * (glyph->height + 2 * margin), left + size * (glyph->width + 2 * margin), top},
        .uvEdges = {(glyph->x - margin) / width, 1 - (glyph->y + glyph->height + margin) / height,
                    (glyph->x + glyph->width + margin) / width, 1 - (glyph->y - margin) / height},
        .extraUv = {glyph->channel - 1, bold ? -shaderScale : shaderScale},
        .advance = GetSdfAdvance(ch, glyph->xAdvance, bold) + kerning};
}

std::optional<WexoText::GlyphInfo> WexoText::GetArtGlyph(char32_t ch, bool bold) const {
    const UIFont::Glyph* const glyph = bitmapFont->FindGlyph(LookUpAs(ch));
    const Ref<Texture> texture = bitmapFont->GetMaterial()->GetMainTexture();
    if (!glyph || !texture) return std::nullopt;
    const Vector2 size(glyph->width, glyph->height), textureSize(texture->GetWidth(), texture->GetHeight());
    // yOffset counts downwards from the pen, whereas edges grow upwards.
    const Vector2 corner(glyph->xOffset, -static_cast<float>(glyph->yOffset));
    const Vector2 uv = Vector2(glyph->x, glyph->y) / textureSize, uvSize = size / textureSize;
    // The whole part of u carries the channel and the bold mark, the fraction the place in the
    // texture: 0.25 in channel 2 becomes 20.25, or 25.25 in bold. Both side edges get the same
    // shift.
    const float u = uv.x + kChannelShift * glyph->channel + (bold && boldUseShader ? kBoldShift : 0);
    return GlyphInfo{.edges = {corner.x, corner.y - size.y, corner.x + size.x, corner.y},
                     .uvEdges = {u, 1 - uv.y - uvSize.y, u + uvSize.x, 1 - uv.y},
                     .extraUv = {0, 0},
                     .advance = glyph->xAdvance * ShareOfAdvance(ch)};
}

std::optional<WexoText::GlyphInfo> WexoText::GetDynamicGlyph(char32_t ch, bool bold) const {
    const std::optional<CharacterInfo> info = dynamicFont->GetCharacterInfo(ch, GetPixelSize(), GetFaceStyle(bold));
    if (!info) return std::nullopt;
    // The font answers in pixels of the requested size, so dividing by the density leads back to
    // layout units: 30 pixels at 1.5 are 20 units.
    return GlyphInfo{.edges = Vector4(info->minX, info->minY, info->maxX, info->maxY) / pixelDensity,
                     .uvEdges = {info->uvMin, info->uvMax},
                     .extraUv = {0, 0},
                     .advance = info->advance / pixelDensity};
}

// How far the pen lies below the top of a line. The offsets of an art font already count from that
// top, so it needs none.
float WexoText::GetPenDrop() const {
    if (bitmapFont) {
        if (!bitmapFont->IsUsingSDF()) return 0;
        // The glyphs hang below the pen by the correction, so another than the usual one moves the text.
        const float scale = GetSdfScale();
        return (kSdfAscent * fontSize - UILabelSDFExt::kUsualBaselineCorrection * (scale + scale * scale)) * fontScale;
    }
    const std::optional<GlyphInfo> standard = GetGlyph(standardChar);
    const float height = fontSize * fontScale;
    // Centres the standard character in the line: with a height of 20 and edges from 0 to 14 the
    // drop is 17, which leaves 3 above and 3 below. Without that glyph a fixed share of the height
    // is used.
    const float drop = standard ? (height + standard->edges.y + standard->edges.w) / 2 : kSdfAscent * height;
    // Rounded to whole pixels, not whole units: 16.4 at a density of 2 becomes 16.5.
    return std::round(drop * pixelDensity) / pixelDensity;
}

void WexoText::RequestCharacters(const TextLayout& layout) const {
    // Only a platform font has to be asked for its glyphs beforehand.
    if (bitmapFont || !dynamicFont) return;
    // The last two are what lines under and through the text are cut from.
    std::u32string plain = standardString + standardChar + U"_-", bold;
    for (const TextLayout::Character& character : layout.characters) (character.bold ? bold : plain) += character.code;
    // Plain and bold characters go in separate requests because each request has a single face
    // style. The plain one is never empty, and includes the standard character that GetPenDrop
    // measures.
    dynamicFont->RequestCharacters(plain, GetPixelSize(), GetFaceStyle(false));
    if (!bold.empty()) dynamicFont->RequestCharacters(bold, GetPixelSize(), GetFaceStyle(true));
}

}  // namespace ferro
