/*
 * Takes rain and snow through opening, running and ending in a small rendered scene, and checks
 * their states, objects, script callbacks and the white pixels on screen. The fixture builds a
 * bundle of generated models and one-pixel pictures, a camera tagged as the main one and two
 * script counters. Each test opens the weather with that bundle, advances a set number of frames
 * and compares what it finds.
 */
#include <random>

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/ScriptTest.h"
#include "world/weather/RainManager.h"
#include "world/weather/SnowManager.h"

namespace ferro {
namespace {

using RunState = Weather::RunState;

// Ten meshes called `name` and a number, each a cloud of triangles of that size.
void AddMeshes(TestFiles& files, const std::string& name, Vector3 spread, Vector3 across, Vector3 along) {
    constexpr int kCorners = 300;
    // The fixed seed gives the same cloud on every run, so a change in the pixel counts does not
    // come from the models.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Vector3> corners;
    // Three corners go in at a time, so the loop ends at exactly 300 corners, which are 100
    // triangles.
    while (corners.size() < kCorners) {
        const Vector3 at = Vector3(unit(random), unit(random), unit(random)) * spread;
        corners.insert(corners.end(), {at, at + across, at + along});
    }
    std::string meshes, nodes;
    for (int i = 0; i < 10; ++i) {
        // Each mesh reads accessor 0, so the ten differ only in name and share one buffer.
        meshes += fmt::format(R"({}{{"name": "{}{}", "primitives": [{{"attributes": {{"POSITION": 0}}}}]}})",
                              i ? "," : "", name, i);
        nodes += fmt::format(R"({}{{"mesh": {}}})", i ? "," : "", i);
    }
    // With three floats a corner this is 300 * 12 = 3600 bytes, the length given below for both
    // the view and the buffer.
    const std::string buffer(reinterpret_cast<const char*>(corners.data()), corners.size() * sizeof(Vector3));
    files.emplace_back(name + ".bin", buffer);
    files.emplace_back(name + ".gltf", fmt::format(R"({{"asset": {{"version": "2.0"}}, "meshes": [{0}], "nodes": [{4}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": {1}, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteLength": {2}}}], "buffers": [{{"uri": "{3}.bin", "byteLength": {2}}}]}})",
                                                   meshes, kCorners, buffer.size(), name, nodes));
}

class WeatherTest : public ScriptTest {
protected:
    WeatherTest() {
        Layers::SetName(4, "Water");
        camera = AddTestCamera(320, 160);
        camera->GetGameObject().SetTag(Camera::kMainTag);
        camera->orthographicSize = 10;
        camera->GetTransform().SetLocalPose({0, 10, -10}, FromEuler({45, 0, 0}), Vector3(1));

        TestFiles files;
        AddMeshes(files, "rain_LQ", {15, 8, 4}, {0.08f, 0, 0}, {0, 1.5f, 0});
        AddMeshes(files, "snow_LQ", {20, 8, 4}, {0.3f, 0, 0}, {0, 0.3f, 0});
        for (const char* name : {"splash_LQ", "snowlie_LQ"})
            AddMeshes(files, name, {15, 0, 15}, {0.4f, 0, 0}, {0, 0, 0.4f});
        // One white pixel serves as each picture, so that white on the screen can be counted as
        // rain or snow.
        const std::string white(AsText(Image{1, 1, {{255, 255, 255}}}.EncodePng()));
        for (const char* name : {"rain", "splash", "light", "water_normal", "snow", "snowlie"})
            files.emplace_back(name + std::string(".png"), white);
        package.AddBundle("weather.ferro3d", files);

        // The frame counts in the tests are durations at this step: 20 frames are 2 units of time,
        // 60 frames are 6.
        Time::SetStep(0.1);
        // These must exist before the rain test fetches gust and strike by name.
        Run("gusts, strikes = 0, 0 function gust() gusts = gusts + 1 end function strike() strikes = strikes + 1 end");
    }

    static int CountWhitePixels() { return CountPixels(Screen::Capture(), Color::White(), 0.3f); }

    BundlePackage package;
    Handle<Camera> camera;
};

TEST_F(WeatherTest, RainFallsGustsStrikesAndWindsDown) {
    RainManager& rain = RainManager::GetInstance();
    const auto tile = MakeAsset<Material>(ShaderManager::GetInstance().SceneSpriteAlphaShaderOrder5());
    rain.AddTileMapMat("tile", tile);
    rain.RegisterWindSoundFunc(lua.GetFunction("gust"));
    rain.RegisterLightSoundFunc(lua.GetFunction("strike"));
    rain.SetWindArg(true, 0, 20, 1, 5);
    rain.SetLightScreenArg(true, 2.45f, 2, 0.15f);
    rain.OpenRain("weather.ferro3d");
    // Opening twice must count as once: the checks below expect one set of objects and one call of
    // each sound function.
    rain.OpenRain("weather.ferro3d");
    ASSERT_TRUE(RunUntil([&] { return rain.GetState() == RunState::Update; }));
    EXPECT_FALSE(GameObject::Find("splash_root"));

    // Moving the camera after the start shows which objects go along with it.
    camera->GetTransform().SetPosition({7, 11, -10});
    RunFrames(10);
    EXPECT_GT(CountWhitePixels(), 100);
    RunFrames(20);
    // The expected x is 7 - 3000, so it follows the main camera, while that camera's 11 and -10
    // leave y and z at 0.
    EXPECT_EQ(GameObject::Find("RainCamera")->GetTransform().GetPosition(), Vector3(-2993, 0, 0));
    EXPECT_EQ(rain.GetTransform().GetChildCount(), 4);
    EXPECT_EQ(camera->GetTransform().GetChildCount(), 1);
    // The splashes take x and z from the camera but stay at height 0.
    EXPECT_EQ(GameObject::Find("splash")->GetTransform().GetPosition(), Vector3(7, 0, -10));
    EXPECT_NEAR(GameObject::Find("RainGroup")->GetTransform().GetEulerAngles().z, 26.57, 0.01);
    EXPECT_EQ(Run("return gusts, strikes"), "1 1");
    // The material came with another shader, so this name proves a swap, which closing has to
    // undo.
    EXPECT_EQ(tile->GetShader()->GetName(), "B/Scene/ScenefloorWaterFlowAlpha");
    EXPECT_GT(tile->GetFloat(ShaderManager::UVStrengthId), 0);

    rain.CloseRain();
    // Two frames after closing, the rain is still being released; the 60 frames after that let it
    // end.
    RunFrames(2);
    EXPECT_EQ(rain.GetState(), RunState::Release);
    RunFrames(60);
    EXPECT_EQ(rain.GetState(), RunState::None);
    EXPECT_EQ(rain.GetTransform().GetChildCount() + camera->GetTransform().GetChildCount(), 0);
    EXPECT_EQ(tile->GetShader()->GetName(), "B/Scene/SpriteAlphaOrder5");
    EXPECT_EQ(CountWhitePixels(), 0);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(WeatherTest, SnowNeedsItsCameraAndEndsWithIt) {
    SnowManager& snow = SnowManager::GetInstance();
    snow.OpenSnow("weather.ferro3d");
    ASSERT_TRUE(RunUntil([&] { return snow.GetState() == RunState::Load; }));
    // There is no snow camera yet, so one frame after loading the snow must give up instead of
    // reaching Update.
    RunFrames(1);
    EXPECT_EQ(snow.GetState(), RunState::None);

    snow.CreateSnowCamera(30, 5, 50, 0, 0, 0, 0);
    snow.OpenSnow("weather.ferro3d");
    ASSERT_TRUE(RunUntil([&] { return snow.GetState() == RunState::Update; }));
    RunFrames(40);
    EXPECT_GT(CountWhitePixels(), 100);

    // The camera is gone at once, so the very next frame has to notice it and clear away the
    // snow's objects.
    DestroyImmediate(GameObject::Find("SnowCamera"));
    RunFrames(1);
    EXPECT_EQ(snow.GetState(), RunState::None);
    EXPECT_EQ(snow.GetTransform().GetChildCount(), 0);
}

}  // namespace
}  // namespace ferro
