/*
 * Turns a .sdf.json file into a font asset that answers glyph and kerning lookups from its table.
 * Decoding has two steps: the JSON is parsed first, and the returned maker then builds the font
 * and resolves its atlas texture.
 */
#include "platform/engine/text/SdfFont.h"

#include "platform/engine/content/Importer.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

AssetMaker DecodeSdfFont(SourceFile& file) {
    const Json json = file.ParseJson();
    // Mutable because the table is moved out into the font, so one maker can fill just one font.
    return [table = SdfFontTable::FromJson(json), atlas = json["atlas"]](ImportContext& context) mutable {
        const auto font = MakeAsset<SdfFont>(std::move(table));
        font->SetAtlas(context.Resolve<Texture>(atlas));
        context.Add(font);
    };
}

const Importer gImporter({".sdf.json"}, &SdfFont::StaticType, &DecodeSdfFont);

}  // namespace

FERRO_DESCRIBE(SdfFont) {}

SdfFont::SdfFont(SdfFontTable table) : mTable(std::move(table)) {}

// Defined here, where Texture is complete; the header merely declares it.
SdfFont::~SdfFont() = default;

const SdfGlyph* SdfFont::FindGlyph(char32_t character) const {
    const auto found = mTable.glyphs.find(character);
    return found == mTable.glyphs.end() ? nullptr : &found->second;
}

float SdfFont::GetKerning(char32_t previous, char32_t character) const {
    const auto found = mTable.kerning.find({previous, character});
    return found == mTable.kerning.end() ? 0 : found->second;
}

void SdfFont::SetAtlas(const Ref<Texture>& atlas) {
    mAtlas = atlas;
}

}  // namespace ferro
