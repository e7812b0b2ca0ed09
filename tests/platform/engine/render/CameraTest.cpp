/*
 * Draws small scenes of coloured quads and reads pixels back to check what cameras draw, in which
 * order, and which callbacks run on the way. The test camera shows one world unit per pixel with
 * the origin at the centre of a 64 by 64 screen, so positions turn directly into pixel
 * coordinates. A change to a camera, material or renderer shows only once another frame has run.
 * The last tests hook callbacks in order to render, or to destroy objects, in the middle of a
 * frame.
 */
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

// Forwards the engine's callbacks to functions a test can replace. They start as empty lambdas
// because calling an empty std::function throws.
class CameraHooks : public FerroBehaviour {
    FERRO_OBJECT(CameraHooks, FerroBehaviour);

public:
    std::function<void()> preCull = [] {}, willRender = [] {}, postRender = [] {};

private:
    void OnPreCull() override { preCull(); }
    void OnWillRender() override { willRender(); }
    void OnPostRender() override { postRender(); }
};

FERRO_DESCRIBE(CameraHooks) {}

Color CentreAfterFrame() {
    RunFrames(1);
    return ScreenCentre();
}

TEST(Camera, DrawsWithXToTheRightAndYUpAndOpensTheWindowOnlyThen) {
    // A process of its own ensures that no earlier test has opened the window already.
    test::InOwnProcess([] {
        AddTestCamera()->backgroundColor = kBlue;
        AddQuad(MakeMaterial(kRed), {16, 16, 0});
        EXPECT_FALSE(Window::IsOpen());
        RunFrames(1);
        EXPECT_THAT(ScreenPixel(48, 48), IsColor(kRed));
        // The quad covers 16 by 16 pixels around (48, 48), and the background fills the rest.
        EXPECT_EQ(CountPixels(Screen::Capture(), kBlue), 64 * 64 - 16 * 16);
    });
}

TEST(Camera, TransparentOrderIsSortingOrderThenQueueThenDistance) {
    AddTestCamera();
    // Transparent quads are drawn from far to near, so the near red one ends on top until a higher
    // queue, and then a higher sorting order, outranks distance.
    const auto near = AddQuad(MakeMaterial(kRed, "Engine/Transparent"), {0, 0, 1});
    const auto far = AddQuad(MakeMaterial(kGreen, "Engine/Transparent"), {0, 0, 2});
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));
    far->GetSharedMaterial()->SetRenderQueue(3001);
    EXPECT_THAT(CentreAfterFrame(), IsColor(kGreen));
    near->SetSortingOrder(1);
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));

    AddQuad(MakeMaterial(kBlue), {0, 0, 3})->SetSortingOrder(9);
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed)) << "opaque ones go first whatever their order";
    // This opaque quad is nearer than both transparent ones, so the depth test now hides them.
    AddQuad(MakeMaterial(kBlue), {0, 0, 0});
    EXPECT_THAT(CentreAfterFrame(), IsColor(kBlue));
}

TEST(Camera, CamerasDrawByDepthAndClearAsTheyAreTold) {
    // The camera made first gets the higher depth, so drawing in order of creation would fail
    // here.
    const auto top = AddTestCamera(), bottom = AddTestCamera();
    top->depth = 1;
    top->backgroundColor = kBlue;
    top->cullingMask = Layers::MaskOf(1);
    bottom->cullingMask = Layers::MaskOf(0);
    AddQuad(MakeMaterial(kRed), {}, 64);
    AddQuad(MakeMaterial(kGreen), {0, 0, 5})->GetGameObject().SetLayer(1);

    // The green quad lies behind the red one at z 5. It shows if the second camera clears depth,
    // and stays hidden if the red quad's depth is kept. The corner tells whether colour was
    // cleared too.
    const std::tuple<ClearMode, Color, Color> cases[] = {
        {ClearMode::SolidColor, kGreen, kBlue}, {ClearMode::DepthOnly, kGreen, kRed}, {ClearMode::Nothing, kRed, kRed}};
    for (const auto& [mode, centre, corner] : cases) {
        top->clearMode = mode;
        EXPECT_THAT(CentreAfterFrame(), IsColor(centre));
        EXPECT_THAT(ScreenPixel(1, 1), IsColor(corner));
    }
}

TEST(Camera, ARendererKeptForOneCameraIsDrawnByItAloneWhileItLives) {
    AddTestCamera();
    const auto own = AddTestCamera();
    own->SetTargetTexture(MakeAsset<RenderTexture>(RenderTextureDescription{8, 8}));
    const auto quad = AddQuad(MakeMaterial(kRed), {}, 64);
    quad->SetOnlyCamera(own);
    EXPECT_THAT(CentreAfterFrame(), IsColor(Color::Black()));
    EXPECT_THAT(TexturePixel(own->GetTargetTexture(), 4, 4), IsColor(kRed));
    // With its camera gone the restriction lapses, and the remaining camera draws the quad.
    DestroyImmediate(own->GetGameObject());
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));
}

TEST(Camera, SkipsWhatIsOutOfSightOrBeyondItsLayersDistance) {
    const auto camera = AddTestCamera();
    // The quad at x 41 has its left edge at 33, just past the view's edge at 32.
    const auto ahead = AddQuad(MakeMaterial(kRed), {0, 0, 20}), aside = AddQuad(MakeMaterial(kRed), {41, 0, 0});
    // The limits 31 and 29 lie on either side of the distance at which the quad ahead is dropped.
    camera->layerCullDistances[0] = 31;
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(aside->IsVisible());
    camera->layerCullDistances[0] = 29;
    EXPECT_THAT(CentreAfterFrame(), IsColor(Color::Black()));
}

TEST(Camera, MirroredObjectsKeepTheirFrontAndAMirroredViewNeedsInvertedCulling) {
    const auto camera = AddTestCamera();
    // A negative scale reverses the winding of the triangles, which the renderer has to make up
    // for or the quad would be culled as a back face.
    AddQuad(MakeMaterial(kRed))->GetTransform().SetLocalScale({-16, 16, 1});
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));
    // Flipping the view itself is not made up for: the quad vanishes until culling is inverted by
    // hand.
    camera->SetWorldToCamera(camera->GetWorldToCamera() * ComposeMatrix({}, {}, {1, -1, 1}));
    EXPECT_THAT(CentreAfterFrame(), IsColor(Color::Black()));
    Graphics::InvertCulling = true;
    EXPECT_THAT(CentreAfterFrame(), IsColor(kRed));
}

TEST(Camera, ConvertsBetweenWorldAndScreen) {
    const auto camera = AddTestCamera(200, 100);
    camera->orthographic = false;
    camera->fieldOfView = 90;
    // The camera looks along +x with -z to its right, and its scale of 7 must not count. The point
    // is then 10 ahead, 10 right and 5 up. At that depth the view reaches 20 sideways and 10
    // upwards, so the point is halfway out both ways, at pixel (150, 75).
    camera->GetTransform().SetLocalPose({1, 2, 3}, FromEuler({0, 90, 0}), Vector3(7));
    const Vector3 world(11, 7, -7), screen(150, 75, 10);
    EXPECT_LT(glm::distance(camera->WorldToScreenPoint(world), screen), 1e-3f);
    EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), world), 1e-3f);
    const Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_LT(glm::distance(ray.GetPoint(glm::distance(ray.origin, world)), world), 1e-3f);
}

TEST(Camera, AnotherCameraCanRenderInsideACallback) {
    const auto main = AddTestCamera(), inner = AddTestCamera();
    // Disabled, so that it draws only when Render is called on it.
    inner->SetEnabled(false);
    inner->backgroundColor = kGreen;
    inner->SetTargetTexture(MakeAsset<RenderTexture>(RenderTextureDescription{8, 8}));
    // A pixel of the 8 by 8 target is 8 units wide and the innermost pixel centres are 4 units
    // out, so this quad, reaching 2 units, leaves the inner picture plain green.
    const auto mirror = AddQuad(MakeMaterial(Color::White()), {}, 4);

    std::string calls;
    const auto onCamera = main->GetGameObject().AddComponent<CameraHooks>();
    onCamera->preCull = [&] { calls += "cull "; };
    onCamera->postRender = [&] { calls += "post"; };
    mirror->GetGameObject().AddComponent<CameraHooks>()->willRender = [&] {
        calls += Camera::GetCurrent() == main ? "main " : "inner ";
        // The inner camera sees the quad as well and comes back to this callback. Its nested
        // Render must do nothing, or the recursion would not end; the single "inner" in the calls
        // shows that.
        inner->Render();
        // Runs after the inner Render has returned, when the current camera has to be main again.
        if (Camera::GetCurrent() == main) mirror->GetSharedMaterial()->SetMainTexture(inner->GetTargetTexture());
    };
    EXPECT_THAT(CentreAfterFrame(), IsColor(kGreen));
    EXPECT_EQ(calls, "cull main inner post");
}

TEST(Camera, SurvivesCallbacksThatDestroyWhatIsBeingDrawn) {
    LogCapture log;
    for (const auto moment : {&CameraHooks::preCull, &CameraHooks::willRender, &CameraHooks::postRender}) {
        const auto camera = AddTestCamera();
        const auto target = MakeAsset<RenderTexture>(RenderTextureDescription{8, 8});
        camera->SetTargetTexture(target);
        const auto quad = AddQuad(MakeMaterial(kRed));
        // OnWillRender belongs to the object being drawn, so that hook sits on the quad and the
        // other two on the camera.
        GameObject& hooked = moment == &CameraHooks::willRender ? quad->GetGameObject() : camera->GetGameObject();
        *hooked.AddComponent<CameraHooks>().*moment = [&] {
            DestroyImmediate(quad->GetSharedMaterial());
            DestroyImmediate(target);
            DestroyImmediate(quad->GetGameObject());
            DestroyImmediate(camera->GetGameObject());
        };
        // The first frame destroys everything while it is drawn, and the second must cope with
        // what is left.
        RunFrames(2);
        EXPECT_FALSE(camera);
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
