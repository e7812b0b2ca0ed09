#pragma once

#include <memory>
#include <optional>

#include "platform/engine/base/Bytes.h"

struct FT_FaceRec_;

namespace ferro {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// The picture of one character. Lengths are pixels.
struct GlyphImage {
    int width = 0, height = 0;
    int left = 0, top = 0;  ///< From the pen on the baseline to the picture's top left corner; y runs up.
    float advance = 0;
    Bytes pixels;  ///< One byte each, the top row first.
};

/// A TrueType or OpenType typeface. Main thread only, but for FromBytes. A size is the height of the em square in
/// pixels.
class FontFace {
public:
    /// Throws DataError for what is no scalable font.
    static std::shared_ptr<FontFace> FromBytes(Bytes file);
    /// The first installed sans-serif face that has the character, or none.
    static std::shared_ptr<FontFace> FindInstalled(char32_t character);

    bool HasCharacter(char32_t character) const;
    /// What to add to the pen between two characters.
    float GetKerning(char32_t previous, char32_t character, int size) const;

    /// A pixel tells how much of it is covered. A character that the face lacks gives its mark for such characters.
    std::optional<GlyphImage> Render(char32_t character, int size, FontStyle style);
    /// A pixel tells its distance from the outline: 128 on it, 255 and 0 at `spread` pixels (2 to 32) inside and
    /// outside. The picture has that margin all round.
    std::optional<GlyphImage> RenderDistanceField(char32_t character, int size, int spread);

private:
    bool LoadOutline(char32_t character, int size, int flags);

    Bytes mFile;
    std::shared_ptr<FT_FaceRec_> mFace;
};

}  // namespace ferro
