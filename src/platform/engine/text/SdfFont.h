#pragma once

#include "platform/engine/scene/Asset.h"
#include "platform/engine/text/SdfFontTable.h"

namespace ferro {

class Texture;

/// A fixed set of characters, stored as distance fields that stay sharp at any size.
class SdfFont final : public Asset {
    FERRO_OBJECT(SdfFont, Asset);

public:
    explicit SdfFont(SdfFontTable table);
    ~SdfFont() override;

    const SdfFace& GetFace() const { return mTable.face; }
    /// Null for a character that the font lacks.
    const SdfGlyph* FindGlyph(char32_t character) const;
    /// What to add to the advance between the two; 0 without such a pair.
    float GetKerning(char32_t previous, char32_t character) const;

    const Ref<Texture>& GetAtlas() const { return mAtlas; }
    void SetAtlas(const Ref<Texture>& atlas);

private:
    SdfFontTable mTable;
    Ref<Texture> mAtlas;
};

}  // namespace ferro
