/*
 * Films models into a sprite through AvatarManager and checks the resulting picture, pixel by
 * pixel, in front of a white window. Film creates a preview, ties it to the sprite and places its
 * camera; the tests then switch mirror, shadow, masks or pausing on it and read pixels through
 * Next and PixelAt, which count from the middle of the screen. Other tests follow ownership: which
 * preview holds the sprite, what happens to pooled objects, and how the manager hands out the
 * spots where models stand. The manager outlives single previews, so a preview can still be
 * running after its test has dropped the pointer to it.
 */
#include "fx/effects/AttachFxBuildInfo.h"
#include "fx/post/LutMapping.h"
#include "fx/quality/HardWareQuality.h"
#include "models/preview/AvatarManager.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Texture2D.h"
#include "support/LogCapture.h"
#include "support/ModelScene.h"
#include "support/Pixels.h"
#include "support/ProcessState.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/toolkit/UISprite.h"

namespace ferro {
namespace {

constexpr Color kWindow{1, 1, 1};
// White under the half opaque black of OpenShadow: 1 * (1 - 0.5) = 0.5.
constexpr Color kShade{0.5f, 0.5f, 0.5f};

/// A green square, from 4 to 12 above its feet, before a white window. The camera looks down at the feet by 30 degrees
/// with 2 pixels a unit, so the square is seen from x = -8 to 8 and from y = 7 to 21.
class Preview : public testing::Test, public ModelScene, public UiScene {
protected:
    Preview() {
        AddSwatch(kWindow, {}, 64);
        sprite = UISprite::Create(rootObject);
        sprite->SetDepth(10);
    }

    /// With a field of view, by the 3D camera.
    std::shared_ptr<MyAvatar> Film(Handle<ModelData> subject, float scale = 1, std::optional<float> fieldOfView = {}) {
        // The tests expect the square to face the camera and measure turns from 0, so any earlier
        // rotation is taken away first.
        subject->SetRotateByEuler({});
        // Without a field of view, the 16 is half the height seen: 32 units on 64 pixels are the 2
        // pixels a unit that the tests count with.
        const auto made =
            manager.CreateAvatar(subject, 64, 64, fieldOfView.value_or(16) / 3, fieldOfView.has_value(), false, scale);
        made->SetUiSprite(sprite, true);
        made->CreateAvatarPreview(sprite);
        made->SetCameraArg({0, 14, 16}, {30, 180, 0}, 100);
        return made;
    }

    void Open() { avatar = Film(model = Show(SingleSkin())); }

    /// It falls to the lower left, and is centred on (-16, -16).
    void OpenShadow(float fallOff = 0, bool fromSpot = false) {
        // The shadow falls against the x and z of this vector, in proportion to height. The middle
        // of the square, 8 up, lands at x = 8 and z = 16 on the floor. The camera looks along -z,
        // so x = 8 is seen at -16, and z = 16, halved by the 30 degree view, is 8 units or 16
        // pixels below the feet.
        avatar->SetOpenShadow(true, {0, 0, 0, 0.5f}, {-1, 1, -2, 0}, fallOff, fromSpot);
    }

    // Lets frames pass so that a change reaches the sprite before the pixel is read. Further
    // checks of the same picture can use PixelAt.
    Color Next(int x, int y) {
        RunFrames(2);
        return PixelAt(x, y);
    }

    LogCapture log;
    // Bound when the fixture is built, so it must not be used after a test has renewed the
    // manager.
    AvatarManager& manager = AvatarManager::GetInstance();
    Handle<UISprite> sprite;
    Handle<ModelData> model;
    std::shared_ptr<MyAvatar> avatar;
};

TEST_F(Preview, ShowsTheModelAndTurnsItWhenDragged) {
    avatar = Film(model = Show(SingleSkin()), 1.5f);
    EXPECT_THAT(Next(6, 14), IsColor(kGreen));
    EXPECT_THAT(PixelAt(12, 14), IsColor(kWindow));
    EXPECT_THAT(PixelAt(0, -14), IsColor(kWindow));
    // The scale enlarges the texture, 64 * 1.5 = 96, but not the sprite on the screen.
    EXPECT_EQ(avatar->GetAvatarCamera()->GetPixelWidth(), 96);
    EXPECT_EQ(sprite->GetWidth(), 64);

    LuaScriptMgr::DoString("function OverallOnClickCall() end");
    PressAt({-30, 0});
    DragTo({-10, 0});
    DragTo({30, 0});
    ReleaseAt({30, 0});
    // One degree a pixel: the pointer moves 60 to the right, which turns the model to -60, read
    // back as 300. The square then looks half as wide, from -4 to 4, so x = 6 shows the window and
    // x = 0 is still green.
    EXPECT_NEAR(model->GetTransform()->GetEulerAngles().y, 300, 0.1);
    EXPECT_THAT(Next(6, 14), IsColor(kWindow));
    EXPECT_THAT(PixelAt(0, 14), IsColor(kGreen));

    model->SetRotateByEuler({});
    // The preview keeps the dragged angle itself and applies it again here, over the reset of the
    // line before.
    EXPECT_TRUE(avatar->RefreshAvatar());
    EXPECT_NEAR(model->GetTransform()->GetEulerAngles().y, 300, 0.1);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(Preview, ARiderIsFilmedWhereItsMountStandsAndTurnsThat) {
    model = Show(SingleSkin());
    const Handle<ModelData> mount = Show(MultiSkin());
    ASSERT_TRUE(model->BindMount(mount, {}, "Bip_Spine"));
    avatar = Film(model);
    // The mount, not the rider, is put on the first spot, and the rider comes along on its bone.
    EXPECT_EQ(mount->GetTransform()->GetPosition(), Vector3(-600, -800, 0));
    EXPECT_THAT(Next(0, -8), IsColor(kGreen)) << "on this bone the rider lies flat";

    LuaScriptMgr::DoString("function OverallOnClickCall() end");
    PressAt({-30, 0});
    DragTo({-10, 0});
    DragTo({30, 0});
    ReleaseAt({30, 0});
    EXPECT_TRUE(avatar->RefreshAvatar());
    // Compares directions instead of Euler angles, which can describe one rotation in several
    // ways.
    EXPECT_LT(glm::distance(mount->GetForwardDir(), AngleAxis(-60, kUp) * kForward), 0.01f);
}

TEST_F(Preview, The3DCameraShowsModelMirrorAndShadowInPerspective) {
    // At the feet, this field of view gives the same 2 pixels a unit.
    avatar = Film(Show(SingleSkin()), 1, 56);
    avatar->SetOpenMirror(true, 0, true, false, false, 1, 1);
    OpenShadow();
    EXPECT_THAT(Next(0, 24), IsColor(kGreen)) << "the head is nearer, and so larger";
    EXPECT_THAT(PixelAt(0, 28), IsColor(kWindow));
    EXPECT_THAT(PixelAt(3, -14), IsColor(kGreen));
    EXPECT_THAT(PixelAt(3, -20), IsColor(kWindow)) << "its mirror image is further, and so smaller";
    EXPECT_THAT(PixelAt(-24, -24), IsColor(kShade));
}

TEST_F(Preview, TheMirrorReflectsAndClipsAtItsPlane) {
    Open();
    // One side only, so that it shows only if the mirror swaps the sides.
    const Handle<MeshRenderer> sign = AddQuad(ferro::MakeMaterial(kRed), model->GetPosition() + Vector3(10, 8, 0), 4);
    sign->GetTransform().SetLocalEulerAngles({0, 180, 0});
    // The sign is no part of the model, so it needs this layer to be seen by the preview's camera.
    sign->GetGameObject().SetLayer(CommonConst::AvatarLayer);

    avatar->SetOpenMirror(true, 0, false, false, false, 1, 1);
    EXPECT_THAT(Next(0, -14), IsColor(kGreen));
    EXPECT_THAT(PixelAt(-20, -14), IsColor(kRed));
    EXPECT_THAT(PixelAt(-20, 14), IsColor(kRed));
    // The mirror has to flip culling to show the right sides, and a flag left on would turn the
    // sides of everything drawn afterwards.
    EXPECT_FALSE(Graphics::InvertCulling);

    // Opening an open mirror changes nothing, so the plane stays at 0. The last argument, true in
    // the calls below, makes the new values count.
    avatar->SetOpenMirror(true, 10, false, false, false, 1, 1);
    EXPECT_THAT(Next(0, -14), IsColor(kGreen)) << "it was open already";
    avatar->SetOpenMirror(true, 10, false, false, false, 1, 1, true);
    // A plane at 10 maps the heights 4 to 12 onto 16 to 8, so the image reaches up to about y =
    // 28, while the square itself ends at 21. What shows at y = 24 comes from a height of about 6,
    // below the plane, and clipping takes it away in the next step.
    EXPECT_THAT(Next(0, 24), IsColor(kGreen)) << "what is below the plane comes up";
    avatar->SetOpenMirror(true, 10, true, false, false, 1, 1, true);
    EXPECT_THAT(Next(0, 24), IsColor(kWindow));

    avatar->SetOpenMirror(true, 0, true, false, false, 1, 1, true);
    avatar->SetCameraPosition({10, 14, 16});
    // Moving the camera by 10 units along x shifts the picture by 20 pixels to the right, and the
    // mirror has to follow.
    EXPECT_THAT(Next(20, -14), IsColor(kGreen));
    avatar->SetOpenMirror(false, 0, false, false, false, 1, 1);
    EXPECT_THAT(Next(20, -14), IsColor(kWindow));
}

TEST_F(Preview, AFadingMirrorLeavesEffectsOut) {
    Open();
    const Handle<MeshRenderer> spark = AddQuad(ferro::MakeMaterial(kRed, "Engine/Transparent"), {10, 8, 0}, 4);
    spark->SetName("Effect/spark");
    spark->GetTransform().SetParent(model->GetTransform(), false);
    // The spark was attached after the preview was made, so a refresh is needed to take it in.
    avatar->RefreshAvatar();
    const Handle<Renderer> skin = model->GetSingleRender();
    skin->SetSharedMaterials({skin->GetSharedMaterial(), ferro::MakeMaterial(kBlue, "B/Model/PlanarShadow")});

    avatar->SetOpenMirror(true, 0, true, true, false, 16, 0.8f);
    // Height 8 is half of the fade length 16, so the opacity is 0.8 * 0.5 = 0.4. White keeps 0.6,
    // and a green of 0.55 adds 0.22, which makes 0.82.
    EXPECT_THAT(Next(0, -14), IsColor({0.6f, 0.82f, 0.6f}, 0.05f)) << "the shaded tone, at 0.4";
    EXPECT_GT(PixelAt(0, -19).r, PixelAt(0, -9).r + 0.2f);
    EXPECT_THAT(PixelAt(-20, 14), IsColor(kRed));
    EXPECT_THAT(PixelAt(-20, -14), IsColor(kWindow));
}

TEST_F(Preview, TheShadowLiesOnTheFloorUnderTheMirrorImage) {
    Open();
    OpenShadow();
    EXPECT_THAT(Next(-16, -16), IsColor(kShade));
    EXPECT_THAT(PixelAt(16, -16), IsColor(kWindow));
    EXPECT_THAT(PixelAt(0, 14), IsColor(kGreen));

    avatar->SetOpenMirror(true, 0, true, false, false, 1, 1);
    EXPECT_THAT(Next(-5, -10), IsColor(kGreen));
    EXPECT_THAT(PixelAt(-16, -16), IsColor(kShade));
    avatar->SetCameraPosition({10, 14, 16});
    // The shadow's middle moves with the picture, from -16 to -16 + 20 = 4.
    EXPECT_THAT(Next(4, -16), IsColor(kShade));
    EXPECT_THAT(PixelAt(-16, -16), IsColor(kWindow));

    for (const bool fromSpot : {false, true}) {
        avatar->SetOpenShadow(false, {}, {}, 0);
        EXPECT_THAT(Next(4, -16), IsColor(kWindow));
        OpenShadow(1 / 36.f, fromSpot);
        // The shadow's middle is about 17.9 units from the feet, as 8 and 16 are its two sides.
        // Times 1/36 that is half, so the shadow keeps 0.25 of its 0.5 and white drops to 0.75.
        // The model stands on its spot, so measuring from there gives the same.
        EXPECT_THAT(Next(4, -16), IsColor({0.75f, 0.75f, 0.75f}, 0.04f));
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(Preview, ThePictureIsMaskedAlsoInsideAClippingPanel) {
    sprite = UISprite::Create(AddPanel(60)->GetGameObject());
    sprite->GetGameObject().GetComponentInParent<UIPanel>()->SetDepth(1);
    Open();
    avatar->OpenBorderTransparent(true, 0, 0, 1, 0);
    // A border as wide as the picture is half transparent in the middle, so white adds 0.5 to red
    // and blue.
    EXPECT_THAT(Next(0, 14), IsColor({0.5f, 1, 0.5f}, 0.04f));
    avatar->OpenBorderTransparent(true, 1, 0, 0, 0);
    // Here the border starts at the top edge, y = 32. At y = 16 a quarter of the height is passed,
    // so the opacity is 0.25.
    EXPECT_THAT(Next(0, 16), IsColor({0.75f, 1, 0.75f}, 0.04f));

    const auto mask = MakeAsset<Texture2D>(Image{2, 1, {Color32{0, 0, 0, 0}, Color32::From(Color::White())}});
    // Point filtering keeps a hard edge between the two texels, so 4 pixels to either side of the
    // middle are fully hidden or fully shown.
    mask->SetFilter(FilterMode::Point);
    avatar->OpenTextureMask(true, mask);
    EXPECT_THAT(Next(-4, 14), IsColor(kWindow));
    EXPECT_THAT(PixelAt(4, 14), IsColor(kGreen));
    avatar->OpenTextureMask(false, {});
    EXPECT_THAT(Next(-4, 14), IsColor(kGreen));

    sprite->SetColor(kBlue);
    avatar->ShowSingleColor(true);
    EXPECT_THAT(Next(0, 14), IsColor(kBlue));
    EXPECT_THAT(PixelAt(0, -14), IsColor(kWindow));
    EXPECT_FALSE(log.Has("shader"));
}

TEST_F(Preview, APausedPreviewDrawsNowhereAndResumesWithEightBits) {
    HardWareQuality::supportRenderTextureARGBHalf = true;
    Open();
    const Handle<Camera> own = avatar->GetAvatarCamera();
    avatar->ReCreateHDRFullTexture();
    EXPECT_TRUE(avatar->GetImageEffect());
    EXPECT_THAT(Next(0, 14), IsColor(kGreen));
    EXPECT_THAT(PixelAt(28, -28), IsColor(kWindow)) << "the bloom keeps the picture clear";
    EXPECT_EQ(own->GetTargetTexture()->GetDescription().format, RenderTextureFormat::RgbaHalf);

    avatar->GetImageEffect()->SetEnabled(false);
    avatar->SetActive(false);
    OpenShadow();
    // Asking for a shadow during the pause must not start a camera either; the scene's own one is
    // all that is left.
    EXPECT_THAT(Camera::GetAll(), testing::ElementsAre(camera));
    EXPECT_THAT(Next(0, 14), IsColor(kWindow));

    avatar->SetActive(true);
    EXPECT_THAT(Next(0, 14), IsColor(kGreen));
    EXPECT_THAT(PixelAt(-16, -16), IsColor(kShade));
    // The image effect was switched off before the pause, so the texture made on resuming has no
    // need of the half float format.
    EXPECT_EQ(own->GetTargetTexture()->GetDescription().format, RenderTextureFormat::Rgba8);
}

TEST_F(Preview, DestroyingOneLeavesItsSuccessorOnTheSprite) {
    Open();
    OpenShadow();
    const auto next = Film(Show(NoSkin()));
    // Both previews were given the same sprite, and the later one holds it. Ending the earlier one
    // must not empty it.
    avatar->Destroy();
    EXPECT_THAT(Next(0, 0), IsColor(kRed));

    manager.DestroyAvatar(next.get());
    EXPECT_THAT(Next(0, 0), IsColor(kWindow));
    // From here on the calls go to a preview that has ended. None of them may bring back a camera
    // or an object, and a second Destroy does no harm.
    avatar->ChangeModel(model);
    avatar->SetActive(false);
    avatar->SetActive(true);
    avatar->SetOpenMirror(true, 0, true, true, false, 1, 1);
    avatar->Destroy();
    EXPECT_THAT(Camera::GetAll(), testing::ElementsAre(camera));
    EXPECT_FALSE(GameObject::Find("AvatarObject"));
}

TEST_F(Preview, PooledObjectsGetTheirLayersBackAndAreNoLongerTurned) {
    model = Show(SingleSkin());
    const Handle<ModelData> sword = Show(NoSkin());
    FxStickMode hand;
    hand.BoneName = "Bip_Head";
    ASSERT_TRUE(sword->BindModel(&hand, model));
    model->OpenCircleShadow(true);
    const Handle<GameObject> object = model->GetInstanceObj();
    const auto renderers = object->GetComponentsInChildren<Renderer>();
    // Skin, sword and circle shadow. They are collected before filming, so the layers can still be
    // checked after their models have gone to the pool.
    ASSERT_EQ(renderers.size(), 3u);
    avatar = Film(model);
    avatar->RefreshAvatar();

    model->Destroy();
    EXPECT_FALSE(sword->GetTransform()->IsChildOf(object->GetTransform())) << "it went to the pool with its host";
    sword->Destroy();
    for (const auto& renderer : renderers) EXPECT_NE(renderer->GetGameObject().GetLayer(), CommonConst::AvatarLayer);

    const Handle<ModelData> stranger = Show(SingleSkin());
    // The pool hands the filmed object to a model the preview does not know, so dragging must
    // leave it alone until ChangeModel below names it.
    ASSERT_EQ(stranger->GetInstanceObj(), object);
    const Vector3 angles = object->GetTransform().GetEulerAngles();
    PressAt({-30, 0});
    DragTo({30, 0});
    EXPECT_FALSE(avatar->RefreshAvatar());
    EXPECT_EQ(object->GetTransform().GetEulerAngles(), angles);

    stranger->SetRotateByEuler({});
    avatar->ChangeModel(stranger);
    EXPECT_THAT(Next(0, 14), IsColor(kGreen));
}

// The alpha factors default to 7, which none of the first three rows expects, so a pair that was
// not set stands out. The last row expects just that: a blend without a rule leaves both at 7.
TEST_F(Preview, TransparentMaterialsLeaveTheRightAlpha) {
    const Ref<Shader> shader = Shader::FromText(R"(@shader Glass
@blend [_SrcBlend] [_DstBlend] [_SrcBlendAlpha] [_DstBlendAlpha]
@property _SrcBlend float
@property _DstBlend float
@property _SrcBlendAlpha float 7
@property _DstBlendAlpha float 7
@include engine/Unlit.glsl
)");
    Open();
    for (const auto [source, destination, alphaSource, alphaDestination] :
         {std::array{5, 10, 1, 10}, {5, 1, 0, 1}, {1, 1, 0, 1}, {2, 0, 7, 7}}) {
        // A new material for each row, or the alpha factors of the row before would still be
        // there.
        const Ref<Material> glass = MakeAsset<Material>(shader);
        glass->SetInt("_SrcBlend", source);
        glass->SetInt("_DstBlend", destination);
        model->GetSingleRender()->SetSharedMaterial(glass);
        avatar->RefreshAvatar();
        EXPECT_EQ(glass->GetInt("_SrcBlendAlpha"), alphaSource);
        EXPECT_EQ(glass->GetInt("_DstBlendAlpha"), alphaDestination);
    }
}

TEST_F(Preview, SpotsGoRoundAndTooManyAreReported) {
    model = Show(NoSkin());
    const auto add = [&] { return manager.CreateAvatar(model, 8, 8, 1, true); };
    EXPECT_FALSE(manager.CreateAvatar(Request(Prefab()), 8, 8, 1, true));

    const auto first = add();
    EXPECT_EQ(model->GetPosition(), Vector3(-600, -800, 0));
    add()->SetActive(false);
    // Another manager does not own this preview, so it must leave it running.
    AvatarManager::Create().DestroyAvatar(first.get());
    EXPECT_TRUE(first->GetAvatarCamera());
    first->Destroy();
    add();
    // The third preview gets the third spot, -600 - 2 * 60 = -720, although the first spot is free
    // again: spots are handed out in turn.
    EXPECT_EQ(model->GetPosition(), Vector3(-720, -800, 0));

    // One is running already, as the first has ended and the second is paused. Five more make six,
    // which is still allowed; the seventh is made as well, but reported.
    for (int running = 1; running < 6; ++running) add();
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_TRUE(add());
    EXPECT_EQ(log.Count("不超过6个"), 1);
    EXPECT_FALSE(manager.CreateAvatar({}, 8, 8, 1, true));

    add();
    // Index 0 comes round after 9 and is free, since its first holder was destroyed. After this
    // all ten are taken, the paused one included, so the next request falls back to 0 and reports
    // a leak.
    EXPECT_EQ(add()->positionIndex, 0);
    EXPECT_FALSE(log.Has("avatar leak"));
    EXPECT_EQ(add()->positionIndex, 0);
    EXPECT_TRUE(log.Has("avatar leak"));
}

TEST_F(Preview, AnEndedManagerEndsItsPreviewsAndTheNextHandsOutTheFirstSpot) {
    model = Show(NoSkin());
    const auto first = manager.CreateAvatar(model, 8, 8, 1, true);
    const auto second = manager.CreateAvatar(model, 8, 8, 1, true);
    ASSERT_TRUE(first && first->GetAvatarCamera() && second->GetAvatarCamera());
    // As the tests put it back after each test.
    test::ProcessState::Renew<std::unique_ptr<AvatarManager>>();
    EXPECT_FALSE(first->GetAvatarCamera());
    EXPECT_FALSE(second->GetAvatarCamera());
    // Its holder may end it again once the manager has gone.
    first->Destroy();

    // The old manager has gone, so the new one is fetched here instead of using the fixture's
    // reference.
    AvatarManager& next = AvatarManager::GetInstance();
    EXPECT_EQ(next.CreateAvatar(model, 8, 8, 1, true)->positionIndex, 0);
    EXPECT_EQ(model->GetPosition(), Vector3(-600, -800, 0));
}

}  // namespace
}  // namespace ferro
