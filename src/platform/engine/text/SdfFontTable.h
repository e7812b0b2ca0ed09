#pragma once

#include <map>
#include <string_view>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Json.h"

namespace ferro {

class FontFace;

/// Lengths are texels of the atlas.
struct SdfGlyph {
    float x = 0, y = 0, width = 0, height = 0;  ///< Without the padding; y counts down from the atlas's top.
    float xOffset = 0, yOffset = 0;             ///< From the pen on the baseline to the top left corner; y runs up.
    float xAdvance = 0;
    float scale = 1;
    int channel = 1;  ///< The colour channel that holds the glyph: 1 is red, 4 is alpha.
};

struct SdfFace {
    float PointSize = 0;  ///< The font size at which a texel is a pixel.
    float Scale = 1;
    float Padding = 0;  ///< How far the distance field reaches beyond a glyph's rectangle.
    float AtlasWidth = 0, AtlasHeight = 0;
};

/// Where the characters of a distance-field font lie in its atlas, and how they are spaced.
struct SdfFontTable {
    SdfFace face;
    std::map<char32_t, SdfGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;

    /// Throws DataError.
    static SdfFontTable FromJson(const Json& json);
    Json ToJson() const;
};

struct SdfBakeOptions {
    int pointSize = 32;
    int padding = 6;  ///< 2 to 32.
    int atlasSide = 512;
};

struct BakedSdfFont {
    SdfFontTable table;
    Bytes pixels;  ///< RGBA, the top row first. The channels are filled one after the other.
};

/// Draws the distance fields of `characters`; those that the face lacks come from an installed font or are left out.
/// Throws DataError when they do not fit into the atlas.
BakedSdfFont BakeSdfFont(FontFace& face, std::u32string_view characters, const SdfBakeOptions& options = {});

}  // namespace ferro
