#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Asset.h"
#include "platform/engine/text/FontFace.h"

namespace ferro {

class Font;
class Material;
class Shader;
class UIFont;
class UIGeometry;

/// With Automatic a label aligns its lines on the side of its pivot.
enum class TextAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };

enum class TextEffect {
    None = 0,
    Shadow = 1,
    Outline = 2,
    Outline8 = 3,
    Outline16 = 4,
    Outline32 = 5,
    OutlineAndShadow = 6,
};

/// A text, broken into lines. Places count from the top left corner of its region.
struct TextLayout {
    struct Character {
        char32_t code = 0;
        int index = 0;  ///< In the text that was given, codes included.
        Color32 color{255, 255, 255, 255};
        bool bold = false, italic = false, underline = false, strike = false;
        float x = 0;
        float advance = 0;  ///< Without the spacing.
    };

    struct Line {
        int begin = 0, end = 0;  ///< Its characters, without the line feed.
        float left = 0, width = 0;
        bool wrapped = false;  ///< It ends because the region does.
    };

    std::vector<Character> characters;
    std::vector<Line> lines;
    int textLength = 0;
    float letterHeight = 0;
    float lineHeight = 0;  ///< With the spacing.
    Vector2 size;
    /// Nothing is left out, and nothing juts out of the region.
    bool fits = true;
};

/// Measures, wraps and prints text: set the fields, then call. Lengths are the label's units.
///
/// With `encoding`, [RRGGBB] and [RRGGBBAA] begin a colour and [-] ends it; [b], [i], [u] and [s] begin bold, italic,
/// underlined and struck text, and [/b] and its like end it.
class WexoText {
public:
    /// Edges are left, bottom, right, top.
    struct GlyphInfo {
        Vector4 edges;  ///< From the pen.
        Vector4 uvEdges;
        Vector2 extraUv;  ///< For the second and third texture coordinates of all corners.
        float advance = 0;
    };

    static constexpr float kUnbounded = 1e6f;
    static constexpr const char32_t* kUsualStandardString = U")_-";

    /// Bold text is drawn once and made bold by its shader, in place of four times with offsets.
    static inline bool boldUseShader = false;
    /// Outlines of platform fonts are drawn by a shader, in place of many copies.
    static inline bool outlineUseShader = false;
    /// A platform font's baseline lies so that this character is in the middle of the line.
    static inline char32_t standardChar = U')';
    static inline std::u32string standardString = kUsualStandardString;

    static Ref<Shader> GetFontDefaultShader();
    static Ref<Shader> GetFontOutlineShader();

    /// The bitmap font is used if both are set. Both must outlive this object.
    UIFont* bitmapFont = nullptr;
    Font* dynamicFont = nullptr;
    /// Of a bitmap font, its default size.
    int fontSize = 16;
    float fontScale = 1;
    /// A platform font is drawn with so many pixels to a unit.
    float pixelDensity = 1;
    FontStyle fontStyle = FontStyle::Normal;

    Vector2 region{kUnbounded, kUnbounded};
    int maxLines = 0;
    TextAlignment alignment = TextAlignment::Left;
    Vector2 spacing{0, 0};
    bool encoding = false;
    /// The blanks at the end of a line count towards its width.
    bool keepCharCount = false;

    Color tint = Color::White();
    bool gradient = false;
    Color gradientTop = Color::White();
    Color gradientBottom = Color::White();

    // What distance-field text passes to its shader.
    TextEffect effectStyle = TextEffect::None;
    Color effectColor = Color::Clear();
    Vector4 effectArgs{0, 0, 0, 0};
    float lblFontSize = 16;
    /// With it, glyphs get room for their effects.
    const Material* curSDFMat = nullptr;
    bool orthographic = true;

    /// Sets `fontSize` and `fontScale` for letters of that size.
    void SetSize(int size);

    /// `prev` is 0 where no character comes before. A character that the font lacks gives 0, or none.
    float GetGlyphWidth(char32_t ch, char32_t prev = 0, bool isPrintingBoldChar = false) const;
    std::optional<GlyphInfo> GetGlyph(char32_t ch, char32_t prev = 0, bool isPrintingBoldChar = false) const;
    /// In texels, on each side of a distance-field glyph.
    float GetStylePadding(bool bold, TextEffect style) const;

    /// Reads the codes and measures the characters. A platform font's texture may be rebuilt inside the call.
    TextLayout Measure(std::u32string_view text) const;
    /// Breaks a measured text into lines, anew if it has some, and aligns them.
    void Wrap(TextLayout& layout) const;
    /// Makes sure that a platform font's texture has all that Print needs.
    void RequestCharacters(const TextLayout& layout) const;
    /// Appends the quads, with the region's top left corner at `origin`, and the channels that `geometry` asks for.
    /// `letterStarts` gets the first vertex of each letter.
    void Print(const TextLayout& layout, Vector2 origin, UIGeometry& geometry, std::vector<int>& letterStarts) const;

private:
    class Printer;

    int GetPixelSize() const;
    FontStyle GetFaceStyle(bool bold) const;
    float GetSdfScale() const;
    float GetSdfAdvance(char32_t ch, float xAdvance, bool bold) const;
    std::optional<GlyphInfo> GetSdfGlyph(char32_t ch, char32_t prev, bool bold) const;
    std::optional<GlyphInfo> GetArtGlyph(char32_t ch, bool bold) const;
    std::optional<GlyphInfo> GetDynamicGlyph(char32_t ch, bool bold) const;
    /// How far the pen lies below the top of its line.
    float GetPenDrop() const;
    TextLayout::Line FindLine(const TextLayout& layout, int begin) const;
    void Align(TextLayout& layout, float width) const;
};

}  // namespace ferro
