/*
 * Checks the pictures BlurScreen takes, at half the screen's size: the UI alone on black, and the
 * scene blurred.
 */
#include "platform/engine/render/Graphics.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/UiWindows.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/windows/BlurScreen.h"

namespace ferro {
namespace {

TEST(BlurScreen, GrabsTheUiAloneOntoACleanPicture) {
    UiWindows ui(128, 64);
    ui.AddAtlas("common", {{"red", kRed}});
    UISprite::Create("sprite", ui.windows.uiRoot, "common", "red");
    ui.Settle();
    // No scene camera has been added, so the grab fails and must leave no Screen object behind.
    EXPECT_FALSE(BlurScreen::GrepScene(1, 5, 1));
    EXPECT_FALSE(GameObject::Find("Screen"));

    // Puts a green texture of the picture's size back among the temporary ones; a grab that reused
    // it uncleared would show green in the corner.
    const Ref<RenderTexture> used = RenderTexture::GetTemporary({64, 32, 16});
    Graphics::Clear(used, kGreen);
    RenderTexture::ReleaseTemporary(used);
    const Ref<Texture> picture = BlurScreen::GrepSceneAndUIWithoutBlur(0.5f, {})->GetMainTexture();
    EXPECT_EQ(picture->GetWidth(), 64);
    EXPECT_THAT(TexturePixel(picture, 32, 16), IsColor(kRed));
    EXPECT_THAT(TexturePixel(picture, 2, 2), IsColor(Color::Black()));
    EXPECT_FALSE(ui.windows.camera->GetTargetTexture());
}

TEST(BlurScreen, SmearsTheScene) {
    UiWindows ui(128, 64);
    AddTestCamera(128, 64)->GetGameObject().SetTag(Camera::kMainTag);
    // Covers x -64 to 0, so the red edge falls on picture column 32, where blurring mixes red with
    // the background.
    AddQuad(MakeMaterial(kRed), {-32, 0, 0}, 64);

    const Ref<Texture> picture = BlurScreen::GrepScene(1, 40, 2)->GetMainTexture();
    ASSERT_EQ(picture->GetWidth(), 64);
    EXPECT_THAT(TexturePixel(picture, 2, 16), IsColor(kRed, 0.1f));
    EXPECT_NEAR(TexturePixel(picture, 32, 16).r, 0.5f, 0.3f);
}

}  // namespace
}  // namespace ferro
