/*
 * Answers questions about a font that is backed either by a distance-field asset or by a stored
 * list of picture glyphs. Character lookups go to the asset if there is one, else to an index over
 * the list. Index and material are both made on first use.
 */
#include "ui/toolkit/UIFont.h"

#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UILabelSDFExt.h"

namespace ferro {

void UIFont::Glyph::Describe(FieldList<Glyph>& fields) {
    fields.Field<&Glyph::character>("character")
        .Field<&Glyph::x>("x")
        .Field<&Glyph::y>("y")
        .Field<&Glyph::width>("width")
        .Field<&Glyph::height>("height")
        .Field<&Glyph::xOffset>("xOffset")
        .Field<&Glyph::yOffset>("yOffset")
        .Field<&Glyph::xAdvance>("xAdvance")
        .Field<&Glyph::channel>("channel");
}

FERRO_DESCRIBE(UIFont) {
    type.Field<&UIFont::mDefaultSize>("defaultSize")
        .Field<&UIFont::enableKerning>("enableKerning")
        .Field<&UIFont::mMaterial>("material")
        .Field<&UIFont::mGlyphs>("glyphs");
}

// A stored size of zero or less means unset, and the label default applies.
int UIFont::GetDefaultSize() const {
    return mDefaultSize > 0 ? mDefaultSize : UILabelSDFExt::defaultFontSize;
}

bool UIFont::HasCharacter(char32_t character) const {
    return IsUsingSDF() ? sdfFontAsset->FindGlyph(character) != nullptr : FindGlyph(character) != nullptr;
}

const UIFont::Glyph* UIFont::FindGlyph(char32_t character) const {
    if (mGlyphPositions.empty()) {
        // Only the first code point of each entry counts, and emplace keeps the first of duplicate
        // entries. Positions rather than pointers are stored. The index is not rebuilt once
        // filled, so later changes to mGlyphs would go unseen.
        for (size_t i = 0; i < mGlyphs.size(); ++i) mGlyphPositions.emplace(ToUtf32(mGlyphs[i].character)[0], i);
    }
    const auto found = mGlyphPositions.find(character);
    return found == mGlyphPositions.end() ? nullptr : &mGlyphs[found->second];
}

const Ref<Material>& UIFont::GetMaterial() {
    if (!mMaterial) {
        mMaterial = MakeAsset<Material>();
        mMaterial->SetName(GetName() + "_m");
    }
    return mMaterial;
}

// Goes through GetMaterial, so asking may create the material; one without a shader answers false.
bool UIFont::HasPackedShader() {
    const Ref<Shader>& shader = GetMaterial()->GetShader();
    return shader && shader->GetName().find("Packed") != std::string::npos;
}

}  // namespace ferro
