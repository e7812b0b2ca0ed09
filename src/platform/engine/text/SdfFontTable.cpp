/*
 * Bakes characters into a four-channel distance-field atlas and converts the table that describes
 * it to and from JSON. BakeSdfFont renders each character, lets AtlasWriter place it and write its
 * pixels, and then collects the kerning between the glyphs it got. Reading and writing JSON share
 * the same field lists, so the names of the numbers cannot drift apart.
 */
#include "platform/engine/text/SdfFontTable.h"

#include <fmt/format.h>

#include <set>

#include "platform/engine/base/Text.h"
#include "platform/engine/text/FontFace.h"
#include "platform/engine/text/ShelfPacker.h"

namespace ferro {
namespace {

constexpr int kChannels = 4;

// Ties a JSON name to a float member, so that one loop can read or write a whole record.
template <class Record>
struct NumberField {
    const char* name;
    float Record::*member;
};

constexpr NumberField<SdfFace> kFaceFields[] = {{"pointSize", &SdfFace::PointSize},
                                                {"scale", &SdfFace::Scale},
                                                {"padding", &SdfFace::Padding},
                                                {"atlasWidth", &SdfFace::AtlasWidth},
                                                {"atlasHeight", &SdfFace::AtlasHeight}};

// The channel is missing here because it is an int; FromJson and ToJson handle it by themselves.
constexpr NumberField<SdfGlyph> kGlyphFields[] = {{"x", &SdfGlyph::x},
                                                  {"y", &SdfGlyph::y},
                                                  {"width", &SdfGlyph::width},
                                                  {"height", &SdfGlyph::height},
                                                  {"xOffset", &SdfGlyph::xOffset},
                                                  {"yOffset", &SdfGlyph::yOffset},
                                                  {"xAdvance", &SdfGlyph::xAdvance},
                                                  {"scale", &SdfGlyph::scale}};

template <class Record, size_t Count>
Record ReadNumbers(const Json& json, const NumberField<Record> (&fields)[Count]) {
    Record record;
    // The member's initial value serves as the fallback, which is 1 for a scale and 0 for the
    // others.
    for (const auto& [name, member] : fields) record.*member = json[name].AsFloat(record.*member);
    return record;
}

template <class Record, size_t Count>
Json WriteNumbers(const Record& record, const NumberField<Record> (&fields)[Count]) {
    Json json;
    for (const auto& [name, member] : fields) json.Set(name, record.*member);
    return json;
}

// Counts code points and not bytes: "é" is two bytes in UTF-8 but passes as one character.
std::u32string ReadCharacters(std::string_view key, size_t count) {
    std::u32string characters = ToUtf32(key);
    if (characters.size() != count) throw DataError(fmt::format("\"{}\" should be {} character(s)", key, count));
    return characters;
}

/// Fills an atlas channel by channel.
class AtlasWriter {
public:
    explicit AtlasWriter(const SdfBakeOptions& options)
        : mOptions(options),
          mPacker(options.atlasSide),
          mPixels(static_cast<size_t>(options.atlasSide) * options.atlasSide * kChannels) {}

    // Copies the picture into the current channel and returns its rectangle without the margin of
    // the distance field.
    SdfGlyph Add(const GlyphImage& image) {
        // A blank character needs an advance but no texels, and it must not use up a place.
        if (image.pixels.empty()) return {.xAdvance = image.advance};
        const ShelfPacker::Place place = FindPlace(image);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // With a side of 512 and a place at (10, 2), pixel (3, 1) is texel 3 * 512 + 13 =
                // 1549; in channel 1 that is byte 6197.
                const size_t texel = static_cast<size_t>(place.y + y) * mOptions.atlasSide + place.x + x;
                mPixels[texel * kChannels + mChannel] = image.pixels[y * image.width + x];
            }
        }
        const float padding = static_cast<float>(mOptions.padding);
        // With padding 6, a 32 by 40 picture at (0, 0) with left -4 and top 30 gives the rectangle
        // (6, 6, 20, 28) and the offsets 2 and 24. The top offset shrinks because y runs up there.
        // Channels count from 1 in the table but from 0 here.
        return {place.x + padding,
                place.y + padding,
                image.width - 2 * padding,
                image.height - 2 * padding,
                image.left + padding,
                image.top - padding,
                image.advance,
                1,
                mChannel + 1};
    }

    Bytes TakePixels() { return std::move(mPixels); }

private:
    // Tries the current channel and moves on to the next with an empty packer when there is no
    // room. Earlier channels are not tried again, even if a smaller glyph would still fit there. A
    // picture larger than the atlas fails in all four and ends in the exception.
    ShelfPacker::Place FindPlace(const GlyphImage& image) {
        for (; mChannel < kChannels; ++mChannel, mPacker = ShelfPacker(mOptions.atlasSide)) {
            // The extra texel keeps a gap to the right and below, so that neighbouring fields do
            // not touch.
            if (const auto place = mPacker.Add(image.width + 1, image.height + 1)) return *place;
        }
        throw DataError("the characters do not fit into the atlas");
    }

    SdfBakeOptions mOptions;
    ShelfPacker mPacker;
    Bytes mPixels;
    int mChannel = 0;
};

}  // namespace

SdfFontTable SdfFontTable::FromJson(const Json& json) {
    SdfFontTable table{.face = ReadNumbers(json, kFaceFields)};
    // Written as a negated "above 0" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(table.face.PointSize > 0 && table.face.AtlasWidth > 0 && table.face.AtlasHeight > 0)) {
        throw DataError("pointSize, atlasWidth and atlasHeight must be above 0");
    }
    for (const auto& [key, entry] : json["glyphs"].AsObject()) {
        SdfGlyph glyph = ReadNumbers(entry, kGlyphFields);
        glyph.channel = entry["channel"].AsInt(1);
        if (glyph.channel < 1 || glyph.channel > kChannels) throw DataError("a glyph's channel must be 1 to 4");
        // ReadCharacters has thrown unless there is exactly one character, so the index is valid.
        table.glyphs[ReadCharacters(key, 1)[0]] = glyph;
    }
    for (const auto& [key, offset] : json["kerning"].AsObject()) {
        const std::u32string pair = ReadCharacters(key, 2);
        table.kerning[{pair[0], pair[1]}] = offset.AsFloat();
    }
    return table;
}

Json SdfFontTable::ToJson() const {
    Json::Members glyphEntries, pairEntries;
    for (const auto& [character, glyph] : glyphs) {
        Json entry = WriteNumbers(glyph, kGlyphFields);
        entry.Set("channel", glyph.channel);
        glyphEntries.emplace_back(ToUtf8(std::u32string{character}), std::move(entry));
    }
    for (const auto& [pair, offset] : kerning) {
        // The two characters form one key, such as "AV", which FromJson splits again by code
        // points.
        pairEntries.emplace_back(ToUtf8(std::u32string{pair.first, pair.second}), offset);
    }
    Json json = WriteNumbers(face, kFaceFields);
    json.Set("glyphs", std::move(glyphEntries));
    json.Set("kerning", std::move(pairEntries));
    return json;
}

BakedSdfFont BakeSdfFont(FontFace& face, std::u32string_view characters, const SdfBakeOptions& options) {
    const float side = static_cast<float>(options.atlasSide);
    SdfFontTable table{
        .face = {static_cast<float>(options.pointSize), 1, static_cast<float>(options.padding), side, side}};
    AtlasWriter atlas(options);
    // The set drops duplicates and sorts, so the order in which the characters are given does not
    // change the atlas.
    for (const char32_t character : std::set(characters.begin(), characters.end())) {
        FontFace* const source = face.HasCharacter(character) ? &face : FontFace::FindInstalled(character).get();
        if (!source) continue;
        const auto image = source->RenderDistanceField(character, options.pointSize, options.padding);
        if (!image)
            throw DataError(fmt::format("character U+{:04X} cannot be drawn", static_cast<uint32_t>(character)));
        table.glyphs[character] = atlas.Add(*image);
    }
    // Goes over ordered pairs, since "AV" and "VA" may differ, and includes a glyph with itself.
    // For 100 glyphs that is 10,000 lookups. Characters that were left out are not in the table
    // and so not asked for.
    for (const auto& [first, firstGlyph] : table.glyphs) {
        for (const auto& [second, secondGlyph] : table.glyphs) {
            // Offsets come from the main face even for glyphs drawn from another font. Zeros are
            // not stored, as a missing pair already counts as 0.
            const float offset = face.GetKerning(first, second, options.pointSize);
            if (offset != 0) table.kerning[{first, second}] = offset;
        }
    }
    return {std::move(table), atlas.TakePixels()};
}

}  // namespace ferro
