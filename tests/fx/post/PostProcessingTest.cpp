#include <glm/gtc/packing.hpp>

#include "fx/post/BloomPyramid.h"
#include "fx/post/HDRHelper.h"
#include "fx/post/LutMapping.h"
#include "fx/transitions/Morvane.h"
#include "platform/engine/render/Screen.h"
#include "support/BundlePackage.h"
#include "support/EffectPackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

class PostProcessing : public testing::Test {
protected:
    PostProcessing() {
        camera->backgroundColor = Color::Black();
        camera->GetGameObject().SetTag(Camera::kMainTag);
        package.AddBundle(HDRHelper::lutTexBytesPath, {{"lut_bytes.bytes", RedBlueSwap()}});
    }

    void TearDown() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }

    static std::string RedBlueSwap() {
        constexpr int kSide = 32;
        std::vector<uint64_t> cells;
        for (int green = 0; green < kSide; ++green) {
            for (int x = 0; x < kSide * kSide; ++x) {
                cells.push_back(glm::packHalf4x16(Vector4(x / kSide, green, x % kSide, kSide - 1) / (kSide - 1.f)));
            }
        }
        return {reinterpret_cast<const char*>(cells.data()), cells.size() * sizeof(uint64_t)};
    }

    Handle<HDRHelper> AddChain() const {
        const Handle<HDRHelper> chain = camera->GetGameObject().AddComponent<HDRHelper>();
        chain->OpenBloom = chain->OpenLut = false;
        return chain;
    }

    /// Of a pixel just outside a quad in the middle.
    static float Glow() {
        RunFrames(1);
        return ScreenPixel(43, 32).r;
    }

    BundlePackage package;
    LogCapture log;
    Handle<Camera> camera = AddTestCamera();
};

TEST_F(PostProcessing, OnlyWhatIsBrightSpreadsUnderBloom) {
    const Ref<Material> spot = AddQuad(MakeMaterial(Color::White()))->GetSharedMaterial();
    const Handle<HDRHelper> chain = AddChain();
    chain->intensity = 10;
    EXPECT_EQ(Glow(), 0);
    chain->OpenBloom = true;
    EXPECT_GT(Glow(), 0.1f);
    chain->SetEnabled(false);
    EXPECT_EQ(Glow(), 0);

    const Handle<LutMapping> bloomAlone = camera->GetGameObject().AddComponent<LutMapping>();
    bloomAlone->intensity = 10;
    bloomAlone->diffusion = chain->diffusion;
    EXPECT_GT(Glow(), 0.1f);
    spot->SetMainColor({0.2f, 0.2f, 0.2f});
    EXPECT_LT(Glow(), 0.01f);
    DestroyImmediate(bloomAlone);
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor({0.2f, 0.2f, 0.2f}));
}

TEST_F(PostProcessing, TableExposureAndVignetteChangeTheColours) {
    camera->backgroundColor = {0.8f, 0.4f, 0.2f};
    const Handle<HDRHelper> chain = AddChain();
    RunFrames(5);
    EXPECT_THAT(ScreenCentre(), IsColor({0.8f, 0.4f, 0.2f}));

    chain->OpenLut = true;
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor({0.2f, 0.4f, 0.8f}));

    chain->OpenLut = chain->OpenLinear = false;
    chain->postExposure = -1;
    chain->OpenVignette = true;
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor({0.4f, 0.2f, 0.1f}, 0.03f));
    EXPECT_LT(ScreenPixel(0, 0).r, 0.2f);
}

TEST_F(PostProcessing, AberrationSplitsAnEdgeNearTheBorderIntoColours) {
    AddQuad(MakeMaterial(Color::White()), {16, 0, 0});
    const Handle<HDRHelper> chain = AddChain();
    chain->OpenChromaticAberration = true;
    chain->ca_intensity = 5;
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(57, 32), IsColor({0, 1, 1}));
    EXPECT_THAT(ScreenPixel(48, 32), IsColor(Color::White()));
}

TEST_F(PostProcessing, SceneHudIsDrawnAfterARunningChainOnly) {
    const Handle<MeshRenderer> hud = AddQuad(MakeMaterial(kRed));
    hud->SetEnabled(false);
    const Handle<HDRHelper> chain = AddChain();
    chain->postExposure = -4;
    ASSERT_TRUE(HDRHelper::AddSceneHudRender(hud));
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kRed));
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(Color::Black()));

    chain->SetEnabled(false);
    EXPECT_FALSE(HDRHelper::AddSceneHudRender(hud));
}

TEST_F(PostProcessing, EachTransitionRunsFromTheOldPictureToTheNew) {
    const Bytes mask = Image{2, 1, {{60, 60, 60}, {190, 190, 190}}}.EncodePng();
    package.AddBundle("mask.ferro3d", {{"mask.png", std::string(AsText(mask))}});
    const std::pair<const char*, void (*)(Morvane&)> transitions[] = {
        {"mask", [](Morvane& host) { host.TransitionMaskFXNotEffect("B/Transition/Mask", "mask.ferro3d"); }},
        {"ripple", [](Morvane& host) { host.TransitionRippleFX("B/Transition/Ripple", 50, 100); }},
        {"wave", [](Morvane& host) { host.TransitionWaterWave("B/Transition/WaterWave", 60, -30, 1, 0.3f); }},
        {"wind", [](Morvane& host) { host.TransitionWindFX("B/Transition/Wind", 0.3f, 100, 1, "", 0, 0); }}};
    const Subscription change = Morvane::onScreenObscured().Subscribe([this] { camera->backgroundColor = kBlue; });
    const auto shareOf = [](Color color, float progress) {
        Morvane::GetInstance().SetProgress(progress);
        RunFrames(1);
        return static_cast<float>(CountPixels(Screen::Capture(), color)) / (64 * 64);
    };

    for (const auto& [name, start] : transitions) {
        SCOPED_TRACE(name);
        camera->backgroundColor = kGreen;
        start(Morvane::GetInstance());
        RunFrames(1);
        EXPECT_EQ(shareOf(kGreen, 0), 1);
        EXPECT_LT(shareOf(kGreen, 0.6f), 1);
        EXPECT_LT(shareOf(kBlue, 0.4f), 1);
        EXPECT_EQ(shareOf(kBlue, 1), 1);
        Morvane::cleanup();
    }
}

TEST_F(PostProcessing, ATransitionEndedInTheFrameThatStartedItTakesNoPicture) {
    int obscured = 0;
    const Subscription count = Morvane::onScreenObscured().Subscribe([&] { ++obscured; });
    Morvane::keepMorvaneInstance = false;
    Morvane::GetInstance().TransitionRippleFX("B/Transition/Ripple", 50, 100);
    Morvane::cleanup();
    RunFrames(2);
    EXPECT_EQ(obscured, 0);
    EXPECT_FALSE(GameObject::Find("Morvane"));
}

TEST(Transitions, TheWindCarriesItsEffectFromBeginToEndAndThenHidesIt) {
    EffectPackage package;
    package.Preload("gust");
    const LogCapture log;
    Morvane& host = Morvane::GetInstance();
    EXPECT_FALSE(host.GetEffect("gust"));
    host.AddEffect("gust");
    package.FinishLoads();
    const Handle<GameObject> gust = host.GetEffect("gust")->GetGameobject();
    ASSERT_TRUE(gust);
    EXPECT_EQ(gust->GetTransform().GetLocalPosition(), Vector3(10, -10, 0));

    host.TransitionWindFX("B/Transition/Wind", 0.3f, 100, 1, "gust", -2, 2);
    gust->GetTransform().SetLocalPosition({3, 4, 5});
    const auto placeAt = [&](float progress) {
        host.SetProgress(progress);
        return gust->GetTransform().GetLocalPosition();
    };
    EXPECT_EQ(placeAt(0.5f), Vector3(0, -2, 0)) << "the first step starts at the beginning";
    gust->GetTransform().SetLocalPosition({3, 4, 5});
    EXPECT_EQ(placeAt(0.75f), Vector3(3, 1, 5));
    EXPECT_TRUE(gust->IsActiveSelf());
    placeAt(1);
    EXPECT_FALSE(gust->IsActiveSelf());
    Morvane::cleanup();
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST(BloomPyramid, StartsAtHalfThePictureAndSpreadsByItsDiffusion) {
    struct Case {
        int pictureWidth, pictureHeight;
        float anamorphicRatio, diffusion;
        int width, height, levels;
        float sampleScale;
    };
    const Case cases[] = {
        {1920, 1080, 0, 7, 960, 540, 6, 1.407f},  {1920, 1080, -1, 7, 1920, 540, 7, 1.407f},
        {1920, 1080, 1, 7, 960, 1080, 7, 0.577f}, {1920, 1080, 0, 12, 960, 540, 9, 1.407f},
        {1280, 720, 0, 5, 640, 360, 4, 0.822f},   {2, 2, 0, 7, 1, 1, 1, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " " << c.anamorphicRatio << " "
                                        << c.diffusion);
        const BloomPyramid pyramid({.diffusion = c.diffusion, .anamorphicRatio = c.anamorphicRatio}, c.pictureWidth,
                                   c.pictureHeight);
        EXPECT_EQ(pyramid.width, c.width);
        EXPECT_EQ(pyramid.height, c.height);
        EXPECT_EQ(pyramid.levels, c.levels);
        EXPECT_NEAR(pyramid.sampleScale, c.sampleScale, 0.001f);
    }
    EXPECT_NEAR(BloomSettings().GetStrength(), 0.0718f, 0.0001f);
}

}  // namespace
}  // namespace ferro
