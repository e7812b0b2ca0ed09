/*
 * Plays a short test video and checks its pictures, sound and events as time advances. Preparing
 * ends some time after it is asked for, so the tests run frames until an event reports success or
 * failure. Listen moves time on while it takes in the sound, and Stripes then reads the picture
 * shown at that moment.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/video/VideoPlayer.h"
#include "support/Frames.h"
#include "support/OwnProcess.h"
#include "support/Sounds.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace ferro {
namespace {

// Looks for the library in the process's own memory map, which lists the files mapped into it.
bool AreCodecsLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libavcodec") != std::string::npos) return true;
    }
    return false;
}

/// Four colours from the top down, each as "r", "g", "b" or "-" for black.
std::string Stripes(RenderTexture& target) {
    const Image image = target.ReadImage();
    std::string stripes;
    // Image rows count from the bottom, so 7/8 is the top stripe. At a height of 128 these are
    // rows 112, 80, 48 and 16, each in the middle of a quarter.
    for (const int eighth : {7, 5, 3, 1}) {
        const Color32 pixel = image.At(image.width / 2, image.height * eighth / 8);
        stripes += pixel.a != 255 ? '?' : pixel.r > 230 ? 'r' : pixel.g > 230 ? 'g' : pixel.b > 230 ? 'b' : '-';
    }
    return stripes;
}

TEST(VideoPlayer, PlaysPicturesAndSoundInTimeAndLoops) {
    // Where no video has played yet, so that the decoders show that they are loaded only for one.
    test::InOwnProcess([] {
        const auto object = GameObject::Create();
        const auto player = object->AddComponent<VideoPlayer>();
        const auto target = MakeAsset<RenderTexture>(RenderTextureDescription{128, 128});
        player->SetPath(TestDataPath("colours.mp4"));
        player->SetTargetTexture(target);
        player->SetAudioSource(object->AddComponent<AudioSource>());
        RunFrames(1);
        EXPECT_FALSE(AreCodecsLoaded());

        int prepared = 0;
        player->Prepared.SubscribeForever([&](VideoPlayer&) { ++prepared; });
        player->Prepare();
        ASSERT_TRUE(RunUntil([&] { return prepared == 1; }));
        EXPECT_TRUE(AreCodecsLoaded());
        EXPECT_EQ(player->GetFrameCount(), 10);
        EXPECT_FLOAT_EQ(player->GetFrameRate(), 10);
        EXPECT_FALSE(player->IsPlaying());

        player->Play();
        // Ten pictures at 10 a second last one second. At 0.45 s the second stripe is red, at 0.55
        // s green, and at 1.05 s the video is over.
        EXPECT_NEAR(Listen(0.45).frequency, 440, 10);
        EXPECT_EQ(Stripes(*target), "-rb-");
        Listen(0.1);
        EXPECT_EQ(Stripes(*target), "-gb-");
        Listen(0.5);
        EXPECT_FALSE(player->IsPlaying());

        player->SetLooping(true);
        player->Play();
        Listen(1.1);
        EXPECT_NEAR(Listen(0.2).frequency, 440, 10);
        // After 1.3 s of looping play the video is 0.3 s into its second round, where the stripe
        // is red again.
        EXPECT_EQ(Stripes(*target), "-rb-");
        player->Stop();
        EXPECT_EQ(Listen(0.4).Level(), 0);
        EXPECT_EQ(Stripes(*target), "-rb-");
    });
}

TEST(VideoPlayer, ReportsFilesThatAreNoVideoAndOutlivesItsOwnLoad) {
    const TempFolder folder;
    const std::string video(AsText(ReadFile(TestDataPath("colours.mp4")).value()));
    folder.Write("colours.mp4", video);
    // The list is a playlist that names a real video beside it, so it would play if its content
    // were followed.
    const std::string paths[] = {folder / "missing.mp4", folder.Write("cut.mp4", video.substr(0, 2000)),
                                 folder.Write("list.mp4", "ffconcat version 1.0\nfile colours.mp4\n")};
    const auto player = GameObject::Create()->AddComponent<VideoPlayer>();
    std::string reason;
    player->Failed.SubscribeForever([&](VideoPlayer&, const std::string& text) { reason = text; });
    for (const std::string& path : paths) {
        reason.clear();
        player->SetPath(path);
        player->Play();
        // Waits for either outcome, so a file wrongly accepted is reported below with its path.
        ASSERT_TRUE(RunUntil([&] { return !reason.empty() || player->IsPrepared(); }));
        EXPECT_FALSE(player->IsPrepared() || player->IsPlaying()) << path;
    }

    player->SetPath(folder / "colours.mp4");
    player->Play();
    player->Stop();
    RunFrames(2);
    EXPECT_FALSE(player->IsPrepared());
    player->Play();
    // The load has had no frame to finish in, and the frames after this let it end with its player
    // gone.
    DestroyImmediate(player);
    RunFrames(2);
}

}  // namespace
}  // namespace ferro
