#include "platform/engine/scene/GameObject.h"
#include "platform/engine/video/VideoPlayer.h"
#include "script_api/ScriptApiTest.h"
#include "support/Frames.h"
#include "support/TestData.h"

namespace ferro {
namespace {

using MediaScripts = ScriptApiTest;

TEST_F(MediaScripts, CastRaysInAllSevenForms) {
    EXPECT_EQ(Run(R"(
        local E = FerroEngine
        local near, far = E.BoxCollider.New(), E.BoxCollider.New()
        near.center, far.center, far.size = {z = 3}, {z = 9}, {x = 2, y = 2, z = 2}
        far.gameObject.layer = 2
        local from, along = {x = 0, y = 0, z = 0}, {x = 0, y = 0, z = 1}
        local ray = {origin = from, direction = along}
        local function count(...) return E.Physics.RaycastAll(...).Length end
        local counts = table.concat({count(ray), count(ray, 5), count(ray, 99, 0), count(from, along),
                                     count(from, along, 5), count(from, along, 99, 4), count(from, along, 99, -1, 1)})
        near.enabled = false
        local hit = E.Physics.RaycastAll(ray)[0]
        return counts, hit.collider == far, hit.transform == far.transform, hit.distance, hit.point.z, hit.normal.z)"),
              "2102112 true true 8 8 -1");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(MediaScripts, PlayAVideoAndCreateOnlyTheAudioCallbacks) {
    const auto player = GameObject::Create("screen")->AddComponent<VideoPlayer>();
    player->SetPath(TestDataPath("colours.mp4"));
    Run("player = FerroEngine.GameObject.Find('screen'):GetComponent('VideoPlayer') player.isLooping = true "
        "player:Play()");
    ASSERT_TRUE(RunUntil([&] { return player->IsPlaying(); }));
    EXPECT_TRUE(player->IsLooping());
    EXPECT_EQ(Run("return player.isPrepared, player.frameCount, player.frameRate, player.texture ~= nil"),
              "true 10 10 true");
    EXPECT_EQ(Run("player:Stop() return player.isPrepared"), "false");

    EXPECT_EQ(Run("local clip = FerroEngine.AudioClip "
                  "return clip.SampleReaderCallback(print) ~= nil, clip.SetPositionCallback(print) ~= nil, "
                  "Video.VideoPlayer.ErrorCallback(print) == nil"),
              "true true true");
    EXPECT_TRUE(log.Has("Delegate ErrorCallback not register"));
}

}  // namespace
}  // namespace ferro
