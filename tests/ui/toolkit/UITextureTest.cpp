/*
 * Draws textured widgets in a small scene and reads pixels back to check gray, blur, border fades,
 * proportions and scrolling. A test builds a widget under the scene's root, changes it, lets
 * frames run and then samples colours at points measured from the middle of the screen. The
 * pictures have flat colours, so a wrong sample shows which side, tint or copy was drawn.
 */
#include "platform/engine/render/Texture2D.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiContent.h"
#include "support/UiScene.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/widgets/ScrollUVHelper.h"

namespace ferro {
namespace {

class UITextureTest : public testing::Test, public UiContent, public UiScene {
protected:
    UITextureTest() {
        // Nothing in the test pictures is black, so a black pixel means that no widget was drawn
        // there.
        camera->clearMode = ClearMode::SolidColor;
        camera->backgroundColor = Color::Black();
        AddIcons("Icon/items", {{"sword", kRed, 32, 16}});
    }

    /// Red on the left and blue on the right.
    static Ref<Texture2D> MakeHalves(int side) {
        const Ref<Texture2D> texture = MakeAsset<Texture2D>(side, side);
        // i % side is the column and i / side the row. The halving is a whole-number division, so
        // a side of 2 still gives one red and one blue column.
        for (int i = 0; i < side * side; ++i) texture->SetPixel(i % side, i / side, i % side < side / 2 ? kRed : kBlue);
        return texture;
    }

    Handle<UITexture> AddTexture(Ref<Texture> texture) {
        const Handle<UITexture> widget = UITexture::Create(rootObject);
        widget->SetSize(64, 64);
        widget->SetMainTexture(std::move(texture));
        return widget;
    }

    LogCapture log;
};

TEST_F(UITextureTest, AnIconTurnsGrayAndBackHoweverItWasBound) {
    // The first gets the texture, and the second a material with it.
    for (int i = 0; i < 2; ++i) {
        const Handle<UITexture> icon = UITexture::Create("sword", rootObject, "items");
        icon->SetGray(true);
        Settle();
        const Color gray = PixelAt(0, 0);
        EXPECT_GT(gray.r, 0.1f);
        // Comparing all channels with the red one proves only that they are equal, which black
        // would pass too. The check above it rules out an empty screen.
        EXPECT_THAT(gray, IsColor({gray.r, gray.r, gray.r}));

        icon->SetGray(false);
        icon->SetTextureName("sword");
        // Neither the return to colour nor binding the name the icon already has may leave it
        // marked as dirty.
        EXPECT_FALSE(icon->dirty);
        RunFrames(1);
        EXPECT_THAT(PixelAt(0, 0), IsColor(kRed));

        icon->Clear();
        RunFrames(1);
        EXPECT_THAT(PixelAt(0, 0), IsColor(Color::Black()));
        // Clearing must give back the icon's resource reference as well, so the second round
        // starts from an empty map.
        EXPECT_TRUE(manager.GetResObjRefMap().empty());
    }
}

TEST_F(UITextureTest, ItKeepsTheProportionsAndTheAuthoredSize) {
    const Handle<UITexture> icon = UITexture::Create("sword", rootObject, "items");
    icon->SetFixedAspect(true);
    Settle();
    // The icon is 32 by 16, so a width of 100 leaves a height of 50, which is 25 to either side of
    // the centre.
    EXPECT_EQ(icon->GetDrawingDimensions(), Vector4(-50, -25, 50, 25));

    CommonConst::UIWebpScale = 0.75f;
    icon->SetMainTexture(MakeHalves(100));
    icon->MakePixelPerfect();
    // 100 / 0.75 is 133.3, and the expected width is 134, not 133.
    EXPECT_EQ(icon->GetWidth(), 134);
}

TEST_F(UITextureTest, BlurringReplacesThePictureByASmallSoftCopy) {
    const Handle<UITexture> widget = AddTexture(MakeHalves(64));
    // A power of 1 halves the picture once, from 64 to 32. With no radius the colours stay pure
    // right up to the seam, as the sample 4 units left of it shows.
    widget->power = 1;
    widget->radius = 0;
    widget->SetBlur(true);
    RunFrames(1);
    EXPECT_EQ(widget->GetMainTexture()->GetWidth(), 32);
    EXPECT_THAT(PixelAt(-4, 0), IsColor(kRed));

    widget->SetMainTexture(MakeHalves(256));
    widget->power = 2;
    widget->radius = 25;
    // Blur is already on, so the new picture, power and radius are put to work by an explicit
    // call.
    widget->InitBlur();
    RunFrames(1);
    // The seam is an even mix of red and blue, and some blue has to reach 4 units into the red
    // half. Near the left edge, at -32, the picture must stay red: a blur that wrapped round would
    // bring in blue from the right edge.
    EXPECT_THAT(PixelAt(0, 0), IsColor({0.5f, 0, 0.5f}, 0.1f));
    EXPECT_GT(PixelAt(-4, 0).b, 0.05f);
    EXPECT_THAT(PixelAt(-31, 0), IsColor(kRed));

    widget->SetMainTexture(MakeHalves(2));
    // Forty halvings would take a width of 2 far below one pixel, so the size has to stop at 1,
    // without an error in the log.
    widget->power = 40;
    widget->InitBlur();
    EXPECT_EQ(widget->GetMainTexture()->GetWidth(), 1);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UITextureTest, ABlurredPictureTurnsGrayAndBack) {
    const auto isGray = [](Color color, float level) { return IsColor({level, level, level}, 0.05f).Matches(color); };
    // Gray and blurred when the icon arrives, gray before the blur, and gray after it.
    for (const int order : {0, 1, 2}) {
        const Handle<UITexture> widget =
            order == 0 ? UITexture::Create("sword", rootObject, "items") : AddTexture(MakeHalves(64));
        widget->SetSize(64, 64);
        widget->power = 1;
        // Orders 0 and 1 ask for gray twice, before and after the blur, so the repeated call must
        // not upset the blurred copy. Order 2 asks only afterwards.
        if (order < 2) widget->SetGray(true);
        widget->SetBlur(true);
        widget->SetGray(true);
        Settle();
        const Color left = PixelAt(-24, 0), right = PixelAt(24, 0);
        EXPECT_TRUE(isGray(left, 0.3f)) << order << " " << testing::PrintToString(left);
        // Gray follows brightness, with about 0.3 for pure red and 0.11 for pure blue. The icon is
        // red all over, so its right side gives 0.3 as well.
        EXPECT_TRUE(isGray(right, order == 0 ? 0.3f : 0.11f)) << order << " " << testing::PrintToString(right);
        // One halving takes the icon from 32 to 16 and the two-coloured picture from 64 to 32.
        EXPECT_EQ(widget->GetMainTexture()->GetWidth(), order == 0 ? 16 : 32);
        if (order == 1) SaveShot("gray_blurred");

        widget->SetGray(false);
        RunFrames(1);
        EXPECT_THAT(PixelAt(-24, 0), IsColor(kRed)) << order;
        if (order == 0) {
            // The icon itself comes back, still gray.
            widget->SetGray(true);
            widget->SetBlur(false);
            Settle();
            ASSERT_TRUE(widget->GetMainTexture());
            // The width tells the two pictures apart: the blurred copy was 16 wide.
            EXPECT_EQ(widget->GetMainTexture()->GetWidth(), 32);
            EXPECT_TRUE(isGray(PixelAt(-24, 0), 0.3f));
        }
        // The next round samples the same pixels, so this widget must be gone by then.
        DestroyImmediate(widget->GetGameObject());
    }
}

TEST_F(UITextureTest, TheBorderFades) {
    const Handle<UITexture> widget = AddTexture(Texture2D::CreateSolid(kRed));
    RunFrames(2);
    widget->InitBorderTransparent(0, 0, 0.25f, 0);
    RunFrames(1);
    // The widget reaches from -32 to 32, so this sample lies 2 units inside its left edge, the
    // side that the third argument fades.
    EXPECT_LT(PixelAt(-30, 0).r, 0.3f);
    EXPECT_THAT(PixelAt(30, 0), IsColor(kRed));

    widget->InitBorderTransparent(0.25f, 0, 0, 0);
    RunFrames(1);
    // A second call replaces the earlier fade instead of adding to it, so the left side is fully
    // red again.
    EXPECT_THAT(PixelAt(-30, 0), IsColor(kRed));
    EXPECT_LT(PixelAt(0, 30).r, 0.3f);
}

TEST_F(UITextureTest, ATemporaryRenderTextureGoesBackWithTheWidget) {
    const Ref<RenderTexture> texture = RenderTexture::GetTemporary({8, 8});
    // Destroying the widget must also clear the active target, or later drawing would go into a
    // released texture.
    RenderTexture::SetActive(texture);
    DestroyImmediate(AddTexture(texture));
    EXPECT_FALSE(RenderTexture::GetActive());
    // Asking for the same size yields the same texture only if the widget has handed it back.
    EXPECT_EQ(RenderTexture::GetTemporary({8, 8}), texture);
}

TEST_F(UITextureTest, TheScrollerMovesThePictureAndFollowsTheSpritesFill) {
    const Handle<UISprite> bar = UISprite::Create(rootObject);
    const Handle<UITexture> flow = UITexture::Create(bar->GetGameObject());
    flow->SetUvRect({0.5f, 0.5f, 2, 3});
    bar->SetFillAmount(0.25f);
    bar->GetGameObject().AddComponent<ScrollUVHelper>()->speedY = -1;
    // This sprite has no texture beneath it, so its helper has nothing to scroll and must complain
    // once.
    UISprite::Create(rootObject)->GetGameObject().AddComponent<ScrollUVHelper>();
    RunFrameOf(0.25);
    // The offset is speed times time and replaces the authored 0.5: y is -1 * 0.25, and x comes
    // from the untouched horizontal speed, 0.1 * 0.25. The size of 2 by 3 is kept.
    EXPECT_EQ(flow->GetUvRect(), Rect(0.025f, -0.25f, 2, 3));
    EXPECT_EQ(flow->GetFillAmount(), 0.25f);
    EXPECT_EQ(log.Count("ScrollUVHelper's UITexture Can't be null!"), 1);
}

}  // namespace
}  // namespace ferro
