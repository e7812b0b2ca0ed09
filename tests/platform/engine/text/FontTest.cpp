/*
 * Draws characters into a font's texture and bakes distance-field fonts, then checks metrics and
 * pixels. A Font has information only for what was requested at the same size and style, so
 * lookups follow a RequestCharacters. InkAt reads the pixels back through a render texture.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/text/Font.h"
#include "platform/engine/text/SdfFont.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

/// The alpha that the graphics device has at a point of a character, given in fractions from its bottom left corner.
int InkAt(Font& font, char32_t character, int size, Vector2 point) {
    const int side = font.GetTexture()->GetWidth();
    const auto copy = MakeAsset<RenderTexture>(RenderTextureDescription{side, side});
    Graphics::Blit(font.GetMaterial()->GetMainTexture(), copy);
    const CharacterInfo info = font.GetCharacterInfo(character, size).value();
    // With a side of 512, uv from 0.25 to 0.375 and a point at 0.5, this is 0.3125 * 512, or texel
    // 160.
    const Vector2 texel = glm::mix(info.uvMin, info.uvMax, point) * static_cast<float>(side);
    return copy->ReadImage().At(FloorToInt(texel.x), FloorToInt(texel.y)).a;
}

/// "丁" is a bar along the top with a stem down the middle.
void ExpectNail(Font& font, int size) {
    EXPECT_GT(InkAt(font, U'丁', size, {0.1f, 0.96f}), 200);
    EXPECT_GT(InkAt(font, U'丁', size, {0.52f, 0.5f}), 200);
    EXPECT_EQ(InkAt(font, U'丁', size, {0.1f, 0.04f}), 0);
    EXPECT_EQ(InkAt(font, U'丁', size, {0.9f, 0.5f}), 0);
}

// The range starts after 丁, so asking for these never asks for 丁 by chance.
std::u32string ChineseCharacters(int first, int count) {
    std::u32string text;
    for (int i = 0; i < count; ++i) text += static_cast<char32_t>(U'仁' + first + i);
    return text;
}

TEST(Font, DrawsRequestedCharactersChineseIncluded) {
    LogCapture log;
    const auto bundle = OpenBundle({{"plain.font.json", "{}"}, {"broken.ttf", "no font"}});
    EXPECT_FALSE(bundle->Load<Font>("broken"));
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("broken.ttf")));

    const auto font = bundle->Load<Font>("plain");
    font->RequestCharacters("g 丁\n", 64);
    font->RequestCharacters("g", 64, FontStyle::Bold);
    ExpectNail(*font, 64);
    EXPECT_EQ(font->GetCharacterInfo(U'丁', 64)->advance, 64);
    EXPECT_LT(font->GetCharacterInfo('g', 64)->minY, 0);
    EXPECT_GT(font->GetCharacterInfo('g', 64, FontStyle::Bold)->maxX, font->GetCharacterInfo('g', 64)->maxX);
    EXPECT_GT(font->GetCharacterInfo(' ', 64)->advance, 0);
    // The line break was requested but has no glyph, and size 20 was never requested; both give no
    // value.
    EXPECT_FALSE(font->GetCharacterInfo('\n', 64));
    EXPECT_FALSE(font->GetCharacterInfo('g', 20));
}

TEST(Font, AFullTextureGrowsAndThenDropsWhatIsNotInUse) {
    LogCapture log;
    const auto font = MakeAsset<Font>(nullptr, 512);
    int rebuilds = 0;
    const Subscription label = Font::TextureRebuilt().Subscribe([&](Font& rebuilt) {
        ++rebuilds;
        rebuilt.RequestCharacters("丁", 64);
    });
    font->RequestCharacters("丁", 64);
    font->RequestCharacters(ChineseCharacters(0, 30), 64);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(font->GetTexture()->GetWidth(), 512);
    ExpectNail(*font, 64);

    RunFrames(1);
    // After a frame the first 30 no longer count as in use and make room. 丁 stays because the
    // subscriber asks for it again during the rebuild.
    font->RequestCharacters(ChineseCharacters(30, 40), 64);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_FALSE(font->GetCharacterInfo(U'仁', 64));
    for (const char32_t character : ChineseCharacters(30, 40)) EXPECT_TRUE(font->GetCharacterInfo(character, 64));
    ExpectNail(*font, 64);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    // A hundred at once are all in use, so dropping others does not make enough room.
    font->RequestCharacters(ChineseCharacters(100, 100), 64);
    EXPECT_EQ(log.Count("cannot hold"), 1);
}

TEST(SdfFont, ABakedFontLoadsWithItsGlyphsKerningAndDistances) {
    const BakedSdfFont baked = BakeSdfFont(*FontFace::FindInstalled('A'), U"AV 口", {.pointSize = 48, .atlasSide = 64});
    const auto bundle = OpenBundle({{"title.sdf.json", baked.table.ToJson().ToText()}});
    const auto font = bundle->Load<SdfFont>("title");
    EXPECT_EQ(font->GetFace().Padding, 6);
    EXPECT_LT(font->GetKerning('A', 'V'), 0);
    EXPECT_GT(font->FindGlyph(' ')->xAdvance, 0);
    EXPECT_EQ(font->FindGlyph('A')->yOffset, font->FindGlyph('A')->height);
    EXPECT_EQ(font->FindGlyph('B'), nullptr);

    const SdfGlyph& square = *font->FindGlyph(U'口');
    EXPECT_EQ(square.channel, 3);
    const auto distanceAt = [&](float x) {
        // Four bytes make a pixel, and channel 3 is read at byte 2, so channels count from 1.
        return baked.pixels[(RoundToInt(square.y + square.height / 2) * 64 + RoundToInt(square.x + x)) * 4 + 2];
    };
    EXPECT_GT(distanceAt(2), 140);
    // About 128 lies on the outline and 0 at the padding of 6 outside it, so 3 pixels out gives
    // about 64. The middle of the box is farther than that from its strokes and reads 0.
    EXPECT_NEAR(distanceAt(-3), 64, 20);
    EXPECT_EQ(distanceAt(square.width / 2), 0);
    // At this size the atlas has no room for five letters, though the three drawn characters above
    // fit.
    EXPECT_THROW(BakeSdfFont(*FontFace::FindInstalled('A'), U"ABCDE", {.pointSize = 48, .atlasSide = 64}), DataError);
}

}  // namespace
}  // namespace ferro
