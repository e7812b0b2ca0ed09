/*
 * Checks rectangle packing by itself, then the joining of small icons into a shared texture as
 * widgets come and go. The packer tests need no scene, only pictures and the regions returned. The
 * widget fixture offers ten coloured icons and one wide picture, sets icons in a row and reads
 * pixels back, so a wrong region shows as a wrong colour. Lifetimes are driven by single long
 * frames, each followed by settling the loads.
 */
#include "assets/batch/BatchManager.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiContent.h"
#include "support/UiScene.h"
#include "ui/atlas/RectanglePacker.h"
#include "ui/atlas/UIDynamicAtlas.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {
namespace {

RectanglePacker::Atlas PackSquares(int count, int side) {
    // One texture is listed count times, and each entry still gets a region of its own.
    const Ref<Texture2D> square = MakeAsset<Texture2D>(side, side);
    square->Fill(kRed);
    return RectanglePacker::PackTextures(std::vector(count, square), 64, 64, 1, 512);
}

TEST(RectanglePackerTest, TheBinGrowsUntilAllFitOrItIsFull) {
    // A square takes its side plus 2, a clear pixel on either edge, and the bin doubles its width
    // before its height. Five squares of 30 need cells of 32: 64 by 64 holds four, 128 by 64 holds
    // eight. At 100 the cell is 102, so 512 holds 5 by 5 = 25 and the rest are left out; 511 needs
    // 513 and cannot fit.
    for (const auto& [count, side, packed, width, height] : {std::tuple{4, 30, 4, 64, 64},
                                                             {5, 30, 5, 128, 64},
                                                             {9, 60, 9, 256, 256},
                                                             {20, 60, 20, 512, 256},
                                                             {30, 100, 25, 512, 512},
                                                             {1, 511, 0, 512, 512}}) {
        const RectanglePacker::Atlas atlas = PackSquares(count, side);
        EXPECT_EQ(atlas.regions.size(), packed);
        EXPECT_EQ(std::pair(atlas.texture->GetWidth(), atlas.texture->GetHeight()), std::pair(width, height)) << count;
    }
}

TEST(RectanglePackerTest, PicturesLieLowestThenLeftmostInClearFrames) {
    const RectanglePacker::Atlas atlas = PackSquares(5, 30);
    // The fourth cell starts at 3 * 32 = 96, and its picture one pixel further. Four cells fill
    // the width of 128, so the fifth picture opens a row at 32 + 1 = 33.
    EXPECT_EQ(atlas.regions[3], Rect(97 / 128.f, 1 / 64.f, 30 / 128.f, 30 / 64.f));
    EXPECT_EQ(atlas.regions[4], Rect(1 / 128.f, 33 / 64.f, 30 / 128.f, 30 / 64.f));
    EXPECT_THAT(TexturePixel(atlas.texture, 30, 33), IsColor(kRed));
    EXPECT_THAT(TexturePixel(atlas.texture, 31, 33), IsColor(Color::Clear()));
}

TEST(RectanglePackerTest, RectanglesOfMixedSizesNeverOverlap) {
    RectanglePacker packer(100, 100);
    std::vector<bool> taken(100 * 100);
    for (int i = 0; i < 300; ++i) {
        const std::optional<PixelRect> place = packer.Insert(1 + i * 7 % 23, 1 + i * 11 % 17);
        if (!place) continue;
        ASSERT_TRUE(place->FitsIn(100, 100));
        for (int cell = 0; cell < place->width * place->height; ++cell) {
            // The vector hands out a proxy for the bit, so assigning to spot marks the cell in
            // taken itself.
            auto spot = taken[(place->y + cell / place->width) * 100 + place->x + cell % place->width];
            ASSERT_FALSE(spot);
            spot = true;
        }
    }
    EXPECT_GT(std::ranges::count(taken, true), 9000);
}

class UIDynamicAtlasTest : public testing::Test, public UiContent, public UiScene {
protected:
    UIDynamicAtlasTest() {
        CommonConst::OpenDynamicIcon = UIHelper::OpenDynamicIcon = true;
        std::vector<TestPicture> pictures = {{"huge", kBlue, 600, 4}};
        for (int i = 0; i < 10; ++i) pictures.push_back({std::to_string(i), ColorOf(i)});
        AddIcons("Dynamic/bag/bag", pictures);
    }

    static Color ColorOf(int icon) { return {icon / 10.f, 1 - icon / 10.f, 0}; }

    /// Side by side, six units each.
    void AddIconsUpTo(int count) {
        // Counting on from the icons already there lets a second call add only the missing ones.
        for (int i = icons.size(); i < count; ++i) {
            icons.push_back(UITexture::Create(std::to_string(i), rootObject, "Dynamic/bag"));
            icons[i]->SetSize(6, 6);
            icons[i]->GetTransform().SetLocalPosition({i * 6 - 27, 0, 0});
        }
        Settle();
    }

    static void Pass(double seconds) {
        RunFrameOf(seconds);
        Settle();
    }

    std::vector<Handle<UITexture>> icons;
    LogCapture log;
};

TEST_F(UIDynamicAtlasTest, TheNinthIconStartsAPackThatLooksTheSame) {
    const Handle<UITexture> huge = UITexture::Create("huge", rootObject, "Dynamic/bag");
    // Invisible, so it adds nothing to the draw calls counted below.
    huge->SetAlpha(0);
    AddIconsUpTo(8);
    EXPECT_EQ(rootPanel->GetDrawCalls().size(), 8);
    const Handle<Texture> loose = icons[0]->GetMainTexture().Get();

    AddIconsUpTo(9);
    EXPECT_EQ(rootPanel->GetDrawCalls().size(), 1);
    EXPECT_FALSE(loose);
    EXPECT_FALSE(huge->useDynamicAtlas);
    for (int i = 0; i < 9; ++i) EXPECT_THAT(PixelAt(i * 6 - 27, 0), IsColor(ColorOf(i))) << i;
    icons[0]->MakePixelPerfect();
    EXPECT_EQ(icons[0]->GetWidth(), 16);

    // Four changes to packed widgets, none of which may disturb what the others show.
    DestroyImmediate(icons[0]->GetGameObject());
    icons[1]->SetTextureName("8");
    icons[2]->SetGray(true);
    Instantiate(icons[3]->GetGameObject(), rootObject->GetTransform())->GetTransform().SetLocalPosition({0, 20, 0});
    Settle();
    EXPECT_THAT(PixelAt(-21, 0), IsColor(ColorOf(8)));
    // Icon 2 is 0.2 red and 0.8 green, so nearly equal channels prove the graying.
    EXPECT_NEAR(PixelAt(-15, 0).r, PixelAt(-15, 0).g, 0.02f);
    EXPECT_THAT(PixelAt(0, 20), IsColor(ColorOf(3)));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UIDynamicAtlasTest, APackedIconIsBlurredAlone) {
    AddIconsUpTo(9);
    const Handle<UITexture> icon = icons[4];
    ASSERT_TRUE(icon->useDynamicAtlas);
    icon->SetSize(24, 24);
    icon->GetTransform().SetLocalPosition({0, 18, 0});
    icon->power = 1;
    icon->SetBlur(true);
    RunFrames(1);
    EXPECT_EQ(icon->GetMainTexture()->GetWidth(), 8);
    // The centre and two points near the corners of the enlarged icon. Neighbouring icons differ
    // by 0.1 in red and green, so a neighbour's picture would fall outside the tolerance of 0.05.
    for (const Vector2& point : {Vector2(0, 18), {-10, 8}, {10, 28}}) {
        EXPECT_THAT(PixelAt(point.x, point.y), IsColor(ColorOf(4), 0.05f)) << point.x;
    }
    SaveShot("blurred_packed_icon");
}

TEST_F(UIDynamicAtlasTest, AnIconOutlastsItsLastWidgetByTheCacheTime) {
    AddIconsUpTo(2);
    const Handle<Texture> first = icons[0]->GetMainTexture().Get();
    icons[0]->Clear();
    Pass(4);
    // Asking again within the cache time starts the wait afresh: 8 seconds pass in all and the
    // texture is still the same one.
    icons[0]->GetTexture();
    Pass(4);
    EXPECT_EQ(icons[0]->GetMainTexture().Get(), first.Get());

    icons[0]->Clear();
    Pass(5.5);
    EXPECT_FALSE(first);
    EXPECT_TRUE(icons[1]->GetMainTexture());
}

TEST_F(UIDynamicAtlasTest, APackedTextureGoesWithItsLastIconAndThePackerWithItsLastWidget) {
    AddIconsUpTo(9);
    const Handle<Texture> packed = icons[0]->GetMainTexture().Get();
    AddIconsUpTo(10);
    // Icon 0 alone now keeps the first pack alive. Icon 9 is still in use when that pack goes, so
    // it holds none of it.
    for (int i = 1; i < 9; ++i) icons[i]->Clear();
    Pass(5.5);
    EXPECT_TRUE(packed);
    icons[0]->Clear();
    Pass(5.5);
    EXPECT_FALSE(packed);

    icons[4]->GetTexture();
    RunFrames(1);
    EXPECT_THAT(PixelAt(-3, 0), IsColor(ColorOf(4)));

    for (const Handle<UITexture> icon : icons) icon->Clear();
    Pass(6);
    EXPECT_FALSE(GameObject::Find("DynamicAtlas Controller"));
    EXPECT_EQ(BatchManager::instance().GetLoaderCount(), 0);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
