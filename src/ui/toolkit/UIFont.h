#pragma once

#include <unordered_map>

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/text/SdfFont.h"

namespace ferro {

template <class T, class Owner>
class FieldList;

/// A font whose characters are ready-made pictures: distance fields, or the coloured pictures of an art font.
class UIFont final : public FerroBehaviour {
    FERRO_OBJECT(UIFont, FerroBehaviour);

public:
    /// A character of an art font. Lengths are texels, and y counts down from the top of the texture or the line.
    struct Glyph {
        std::string character;
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0;
        int xAdvance = 0;
        int channel = 15;  ///< One bit for each colour channel that holds it.

        static void Describe(FieldList<Glyph, Glyph>& fields);
    };

    Ref<SdfFont> sdfFontAsset;
    /// Whether the pairs of the distance-field font count.
    bool enableKerning = false;

    bool IsUsingSDF() const { return static_cast<bool>(sdfFontAsset); }
    /// The font size at which its characters are not scaled.
    int GetDefaultSize() const;
    bool HasCharacter(char32_t character) const;
    /// Of an art font; null for a character that it lacks.
    const Glyph* FindGlyph(char32_t character) const;

    /// Never empty: a font without a stored material gets one, whose shader and texture are for its loader to set.
    const Ref<Material>& GetMaterial();
    /// Its shader draws single colour channels, and so no effects.
    bool HasPackedShader();

private:
    int mDefaultSize = 0;
    std::vector<Glyph> mGlyphs;
    Ref<Material> mMaterial;
    mutable std::unordered_map<char32_t, size_t> mGlyphPositions;
};

}  // namespace ferro
