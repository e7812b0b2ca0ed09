// The quads of a text that has been laid out.

#include "ui/toolkit/UIFont.h"
#include "ui/toolkit/UIGeometry.h"
#include "ui/toolkit/WexoText.h"

namespace ferro {
namespace {

using Character = TextLayout::Character;

/// The copies of a bold character, in shares of the letter height.
constexpr Vector2 kBoldOffsets[] = {{-0.02f, 0}, {0.02f, 0}, {0, -0.01f}, {0, 0.01f}};
constexpr float kItalicSlant = 0.2f;

// Each corner as its shares of the way to the right and to the top. The outline's quads rely on the second order.
constexpr Vector2 kBitmapCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// Top left, bottom left, bottom right, top right.
constexpr Vector2 kDynamicCorners[] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

// A share of 0 gives the left or bottom edge, 1 the right or top: edges (2, -4, 10, 8) with shares
// (1, 0) give (10, -4). Serves positions and texture coordinates alike.
Vector2 PointIn(Vector4 edges, Vector2 shares) {
    return glm::mix(Vector2(edges.x, edges.y), Vector2(edges.z, edges.w), shares);
}

bool HasInk(char32_t code) {
    return code > U' ' && (code < U'\u2009' || code > U'\u200B');
}

}  // namespace

// Turns one character at a time into quads at the end of the geometry. It keeps references to the
// text and the geometry, so both must outlive it.
class WexoText::Printer {
public:
    Printer(const WexoText& text, const TextLayout& layout, UIGeometry& geometry)
        : mText(text), mHeight(layout.letterHeight), mPenDrop(text.GetPenDrop()), mGeometry(geometry) {}

    /// `corner` is the top left one of the character's cell.
    void PrintCharacter(const Character& character, char32_t previous, Vector2 corner, float cellWidth) {
        mCorner = corner;
        const std::optional<GlyphInfo> glyph = mText.GetGlyph(character.code, previous, character.bold);
        if (glyph && HasInk(character.code) && glyph->edges.z > glyph->edges.x) {
            const float slant = character.italic ? kItalicSlant : 0;
            if (character.bold && !boldUseShader) {
                // At a letter height of 50 the copies lie 1 unit to the left and right, and 0.5
                // below and above. Print counts on one quad for each offset.
                for (const Vector2& offset : kBoldOffsets) AddQuad(character, *glyph, offset * mHeight, slant);
            } else {
                AddQuad(character, *glyph, {0, 0}, slant);
            }
        }
        // Outside the test for ink, so that the lines run on beneath and through blanks.
        if (character.underline) AddRule(character, U'_', cellWidth);
        if (character.strike) AddRule(character, U'-', cellWidth);
    }

private:
    // The middle column of a glyph, drawn as wide as the cell, joins up with that of the next.
    void AddRule(const Character& character, char32_t source, float cellWidth) {
        std::optional<GlyphInfo> rule = mText.GetGlyph(source);
        if (!rule || cellWidth <= 0) return;
        rule->edges.x = 0;
        rule->edges.z = cellWidth;
        // With both sides at the same u, stretching the quad to the cell repeats one column and
        // does not distort the glyph.
        rule->uvEdges.x = rule->uvEdges.z = (rule->uvEdges.x + rule->uvEdges.z) / 2;
        AddQuad(character, *rule, {0, 0}, 0);
    }

    void AddQuad(const Character& character, const GlyphInfo& glyph, Vector2 offset, float slant) {
        const ExtraChannels channels = mGeometry.channels;
        const Color color = mText.tint * character.color.ToColor();
        const Color effect = mText.effectColor;
        // The normal carries shader data, not a direction: the first three effect arguments for a
        // bitmap font, or a z of 0 that marks bold for a platform font's shader. The fourth
        // argument travels in the tangent, behind the effect colour.
        const Vector3 normal =
            mText.bitmapFont ? Vector3(mText.effectArgs) : Vector3(0, 0, character.bold && boldUseShader ? 0 : 1);
        for (const Vector2& shares : mText.bitmapFont ? kBitmapCorners : kDynamicCorners) {
            Vector2 point = PointIn(glyph.edges, shares) - Vector2(0, mPenDrop);
            // Leans around the middle of the line, so the letter does not drift sideways: at a
            // height of 20 the top moves right by 2 and the bottom left by 2.
            point.x += slant * (point.y + mHeight / 2);
            mGeometry.verts.Add(Vector3(mCorner + point + offset, 0));
            mGeometry.uvs.Add(PointIn(glyph.uvEdges, shares));
            mGeometry.cols.Add(Color32::From(mText.gradient ? color * GetGradientAt(point.y) : color));
            if (channels.requireUV2) mGeometry.uv2s.Add(glyph.extraUv);
            if (channels.requireUV3) mGeometry.uv3s.Add(glyph.extraUv);
            if (channels.requireNormal) mGeometry.norms.Add(normal);
            if (channels.requireTangent) mGeometry.tans.Add({effect.r, effect.g, effect.b, mText.effectArgs.w});
        }
    }

    // `y` is 0 at the top of the line and falls to -mHeight at its bottom. Print returns early
    // unless the height is positive, which keeps this division valid.
    Color GetGradientAt(float y) const { return Lerp(mText.gradientTop, mText.gradientBottom, -y / mHeight); }

    const WexoText& mText;
    const float mHeight;
    const float mPenDrop;
    UIGeometry& mGeometry;
    Vector2 mCorner;
};

void WexoText::Print(const TextLayout& layout, Vector2 origin, UIGeometry& geometry,
                     std::vector<int>& letterStarts) const {
    letterStarts.clear();
    // Guards the use of the last line below as well.
    if (layout.lines.empty() || layout.letterHeight <= 0) return;
    // All of them first: one that came later could move those that are already printed.
    RequestCharacters(layout);

    // An upper bound, since blanks are counted too. A bold, underlined letter without the bold
    // shader takes 4 + 1 quads, or 20 vertices.
    int quads = 0;
    for (int i = 0; i < layout.lines.back().end; ++i) {
        const Character& character = layout.characters[i];
        quads +=
            (character.bold && !boldUseShader ? std::size(kBoldOffsets) : 1) + character.underline + character.strike;
    }
    geometry.Reserve(geometry.verts.size() + quads * 4);

    Printer printer(*this, layout, geometry);
    for (const TextLayout::Line& line : layout.lines) {
        for (int i = line.begin; i < line.end; ++i) {
            const Character& character = layout.characters[i];
            if (character.code < U' ') continue;
            // Reaching to the next character takes in spacing and justification, so underlines
            // join up. The last of a line has only its own advance.
            const float cellWidth = i + 1 < line.end ? layout.characters[i + 1].x - character.x : character.advance;
            const int start = geometry.verts.size();
            printer.PrintCharacter(character, i > line.begin ? layout.characters[i - 1].code : 0,
                                   origin + Vector2(character.x, 0), cellWidth);
            // Characters that drew nothing get no entry, so positions in `letterStarts` are not
            // character indices.
            if (geometry.verts.size() > start) letterStarts.push_back(start);
        }
        // The y axis points up, so later lines lie lower.
        origin.y -= layout.lineHeight;
    }
}

}  // namespace ferro
