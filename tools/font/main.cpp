// ferro-font: makes the table and the atlas of a distance-field font.

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/text/FontFace.h"
#include "platform/engine/text/SdfFontTable.h"
#include "ui/toolkit/UILabelSDFExt.h"

namespace ferro {
namespace {

Bytes Read(const std::string& path) {
    std::optional<Bytes> content = ReadFile(path);
    // Throws so that main can report a bad path and end with 1.
    if (!content) throw DataError("cannot read " + path);
    return std::move(*content);
}

Image ToImage(const Bytes& pixels, int side) {
    Image image{side, side, {}};
    // Copies the rows in reverse order, four bytes to a pixel. With a side of 256 the first pixel
    // comes from byte 255 * 256 * 4 = 261120.
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t* const pixel = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            image.pixels.push_back({pixel[0], pixel[1], pixel[2], pixel[3]});
        }
    }
    return image;
}

void Bake(const std::string& fontFile, const std::string& out, const std::string& charactersFile, int atlasSide) {
    std::u32string characters = charactersFile.empty() ? U"" : ToUtf32(AsText(Read(charactersFile)));
    // Drops ASCII from the text, line breaks and other control characters included. The next line
    // adds the 95 printable ones, so each is there exactly once whatever the file holds.
    std::erase_if(characters, [](char32_t character) { return character <= U'~'; });
    for (char32_t character = U' '; character <= U'~'; ++character) characters += character;

    // At this size the labels' factor on the advances is also the scale of the glyphs.
    const int pointSize = static_cast<int>(UILabelSDFExt::defaultFontSize / UILabelSDFExt::advanceCorrection);
    BakedSdfFont font = BakeSdfFont(*FontFace::FromBytes(Read(fontFile)), characters,
                                    {.pointSize = pointSize, .padding = 8, .atlasSide = atlasSide});
    // The space is sure to be among the characters, as the loop above adds it.
    font.table.glyphs[U' '].xAdvance /= UILabelSDFExt::sdfSpaceMultiplier;

    // Nothing is written before the baking is done, so a font that cannot be read leaves both old
    // files alone. An OUT of "fonts/round" gives fonts/round_sdf_fa.sdf.json and
    // fonts/round_sdf_t.png.
    ReplaceFile(out + "_sdf_fa.sdf.json", AsBytes(font.table.ToJson().ToText() + "\n"));
    ReplaceFile(out + "_sdf_t.png", ToImage(font.pixels, atlasSide).EncodePng());
}

}  // namespace
}  // namespace ferro

int main(int argc, char** argv) {
    std::string fontFile, out, charactersFile;
    int atlasSide = 256;
    CLI::App options("Makes OUT_sdf_fa.sdf.json and OUT_sdf_t.png from a font.");
    options.add_option("FONT", fontFile, "A TrueType or OpenType file")->required();
    options.add_option("OUT", out, "The folder and the name of the font")->required();
    options.add_option("--characters", charactersFile, "A text whose characters it has besides those of ASCII");
    options.add_option("--size", atlasSide, "The side of the atlas")->check(CLI::Range(64, ferro::Image::kMaxSide));
    // Returns from main by itself on wrong options or a call for help, so the handler below deals
    // only with the baking.
    CLI11_PARSE(options, argc, argv);
    try {
        ferro::Bake(fontFile, out, charactersFile, atlasSide);
    } catch (const std::exception& failure) {
        fmt::print(stderr, "ferro-font: {}\n", failure.what());
        return 1;
    }
    return 0;
}
