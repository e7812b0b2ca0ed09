/*
 * Starts the UI and checks how its root scales to the screen, how the widget pools fill and hand
 * out widgets, how a button finds its size and how widgets begun in one frame appear together. The
 * pool tests count frames, so their numbers depend on how much work is done in each one. ScreenFit
 * builds the manager itself, while the other tests go through UiWindows.
 */
#include "assets/ResCommon.h"
#include "core/ClientInfo.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Screen.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiWindows.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/widgets/UIButton.h"

namespace ferro {
namespace {

struct Fit {
    int width, height;
    bool landscape;
    bool fitsHeight;
    int activeHeight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fit; a
// failing case then reads 2400x1080_landscape.
void PrintTo(const Fit& fit, std::ostream* stream) {
    *stream << fit.width << 'x' << fit.height << (fit.landscape ? "_landscape" : "_portrait");
}

class ScreenFit : public testing::TestWithParam<Fit> {};

TEST_P(ScreenFit, ShowsAllOfTheDesign) {
    const Fit& fit = GetParam();
    CommonConst::initLayers();
    ClientInfo::IsHorizontal = fit.landscape;
    Screen::SetResolution(fit.width, fit.height);
    const Handle<GameObject> earlier = GameObject::Create("UI Root");
    GameUIManager::CreateInstance();

    const UIRoot& root = *GameUIManager::instance()->GetComponent<UIRoot>();
    EXPECT_EQ(root.fitHeight, fit.fitsHeight);
    EXPECT_EQ(root.GetActiveHeight(), fit.activeHeight);
    EXPECT_FALSE(earlier->IsActiveSelf());
    EXPECT_TRUE(Physics::IsLayerCollisionIgnored(CommonConst::UILayer, CommonConst::UI3DLayer));
    EXPECT_FALSE(Physics::IsLayerCollisionIgnored(CommonConst::UILayer, CommonConst::TerrainLayer));
}

// Where the width is fitted, the active height is 1440 * height / width: 2048x1536 gives 1080,
// 1440x720 gives 720 and the portrait case 648. Only the landscape screen wider than 2:1 fits the
// height, at 720.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         testing::Values(Fit{2400, 1080, true, true, 720}, Fit{2048, 1536, true, false, 1080},
                                         Fit{1440, 720, true, false, 720}, Fit{2400, 1080, false, false, 648}));

TEST(WidgetPools, FillOneWidgetAFrameAfterTheBootAndRefill) {
    UiWindows ui;
    const GameObject& pool = ui.windows.uiRoot->GetTransform().Find("UIPoolRoot")->GetGameObject();
    const auto pooledTextures = [&] { return pool.GetComponentsInChildren<UITexture>(Inactive::Include).size(); };
    // Runs up to frame 64 however many frames the setup has used; the pools must still be empty
    // there.
    RunFrames(64 - Time::GetFrameCount());
    EXPECT_FALSE(ResCommon::instance().getSpriteFromPool());
    RunFrames(10);
    EXPECT_EQ(pooledTextures(), 10);
    RunFrames(100);
    // Another 100 frames would make 110 at one a frame, so filling stops at 100.
    EXPECT_EQ(pooledTextures(), 100);

    EXPECT_TRUE(UITexture::Create("gem", ui.windows.uiRoot, "")->IsActiveAndEnabled());
    RunFrames(10);
    EXPECT_EQ(pooledTextures(), 99) << "textures are only made along with the others";

    // Destroys a pooled label from outside the pool; the next one handed out must still be alive.
    // The refill that follows tops up the textures too, from 99 to 100.
    DestroyImmediate(pool.GetComponentsInChildren<UILabel>(Inactive::Include).back()->GetGameObject());
    EXPECT_TRUE(ResCommon::instance().getLabelFromPool());
    RunFrames(10);
    EXPECT_EQ(pooledTextures(), 100);
}

TEST(WidgetPools, APooledButtonShowsAndClicksLikeANewOne) {
    UiWindows ui;
    ui.AddAtlas("common", {{"red", kRed}});
    // Goes past frame 64, up to which the pools stay empty, so that there is a button to take.
    RunFrames(70);
    const Handle<Transform> pool = ui.windows.uiRoot->GetTransform().Find("UIPoolRoot");
    const Handle<UIButton> pooled = pool->GetGameObject().GetComponentsInChildren<UIButton>(Inactive::Include).back();
    const Handle<UIButton> button = UIButton::Create("ok", ui.windows.uiRoot, "common", "red", "", 40, 30, true);
    ASSERT_EQ(button, pooled);
    EXPECT_GT(button->GetLabel()->GetDepth(), button->GetDepth());

    int clicks = 0;
    EventDelegate::Add(button->onClick, [&] { ++clicks; });
    ui.Settle();
    // A 40 by 30 button reaches 20 sideways and 15 up, so red near its corner shows that the
    // pooled sprite took the requested size.
    EXPECT_THAT(ui.PixelAt(18, 12), IsColor(kRed));
    TapAt({10, 5});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, MadeWithoutASizeTakesThatOfItsSpriteOnceTheAtlasComes) {
    UiWindows ui;
    ui.AddAtlas("common", {{"red", kRed, 24, 12}});
    const Handle<UIButton> button = UIButton::Create("ok", ui.windows.uiRoot, "common", "red", "", 0, 0, true);
    // Until the atlas is there the width stands at 100; the sprite's own 24 by 12 replaces it
    // afterwards.
    EXPECT_EQ(button->GetSprite()->GetWidth(), 100);
    ui.Settle();
    EXPECT_EQ(button->GetSprite()->GetWidth(), 24);
    EXPECT_EQ(button->GetSprite()->GetHeight(), 12);
}

TEST(ContentGroup, WidgetsThatStartInOneFrameAppearTogether) {
    UiWindows ui;
    ui.AddAtlas("common", {{"red", kRed}});
    ui.AddIcons("Icon/items", {{"gem", kGreen}});
    const Handle<UISprite> sprite = UISprite::Create("sprite", ui.windows.uiRoot, "common", "red");
    const Handle<UITexture> icon = UITexture::Create("gem", ui.windows.uiRoot, "items");
    const Handle<UILabel> label = UILabel::Create(ui.windows.uiRoot, "12", 16);
    const Handle<UISprite> doomed = UISprite::Create("doomed", ui.windows.uiRoot, "common", "red");
    RunFrames(1);
    // The label has no atlas or icon to load, yet it stays invisible along with the widgets that
    // do.
    EXPECT_EQ(label->GetAlpha(), 0);
    // A widget destroyed while the group waits must not hold the others back for good.
    DestroyImmediate(doomed->GetGameObject());

    ASSERT_TRUE(RunUntil([&] { return label->GetAlpha() == 1; }));
    EXPECT_TRUE(sprite->GetAtlas());
    EXPECT_TRUE(icon->GetMainTexture());
}

}  // namespace
}  // namespace ferro
