#include <gmock/gmock.h>

#include "assets/batch/BatchManager.h"
#include "fx/sound/soundManager.h"
#include "platform/engine/base/Files.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Sounds.h"
#include "support/TestData.h"

namespace ferro {
namespace {

class Sound : public testing::Test {
protected:
    Sound() {
        AddTone("low", 400, "{}");
        AddTone("theme", 300, R"({"stream": true})");
        AddTone("battle", 600, R"({"stream": true})");
    }

    void AddTone(const std::string& name, double frequency, std::string_view options) {
        package.AddBundle("sound/" + name + ".ferro3d",
                          {{name + ".wav", MakeTone(1, frequency)},
                           {"bundle.json", fmt::format(R"({{"files": {{"{}.wav": {}}}}})", name, options)}});
    }

    static void WaitForLoads() {
        for (int frame = 0; frame < 8; ++frame) RunFrameOf(0);
    }

    static bool AllBatchesAreReleased() {
        return RunUntil([] { return BatchManager::instance().GetBatchCount() == 0; }, std::chrono::seconds(10));
    }

    BundlePackage package;
    LogCapture log;
    soundManager& sounds = soundManager::GetInstance();
};

TEST_F(Sound, OverlappingPlaysKeepTheirOwnSourceAndVolume) {
    sounds.PlaySound("low", true, 0.5f, 0);
    sounds.PlaySound("low", true, 0.125f, 1, 2);
    sounds.PlaySound("missing", false, 1, 2);
    WaitForLoads();
    const HeardSound both = Listen(0.3);
    sounds.StopSound(0);
    Listen(0.1);
    const HeardSound second = Listen(0.3);
    EXPECT_NEAR(second.frequency, 800, 20);
    EXPECT_NEAR(both.Level() / second.Level(), std::sqrt(17), 0.3);
    EXPECT_TRUE(AllBatchesAreReleased());

    for (int i = 0; i < 10; ++i) sounds.PlaySound("low", false, 1, -1);
    EXPECT_EQ(log.Count("can't get a valid source"), 1);
    sounds.SwitchSound(false);
    EXPECT_FALSE(sounds.IsSoundPlaying("low"));
}

TEST_F(Sound, MusicPausesResumesAndGivesWay) {
    sounds.PlayBGMusic("theme", true, -1);
    WaitForLoads();
    EXPECT_NEAR(Listen(0.3).frequency, 300, 15);
    sounds.PauseBGMusic();
    Listen(0.1);
    EXPECT_LT(Listen(0.2).Level(), 0.001);
    sounds.ResumeBGMusic();
    EXPECT_NEAR(Listen(0.3).frequency, 300, 15);

    sounds.SwitchMusic(false);
    sounds.PlayBGMusic("battle", true, 1);
    sounds.SwitchMusic(true);
    WaitForLoads();
    Listen(0.1);
    EXPECT_NEAR(Listen(0.3).frequency, 600, 15);
    sounds.ClearSoundCache();
    EXPECT_TRUE(AllBatchesAreReleased());
}

TEST_F(Sound, MusicThatIsReplacedLetsGoOfItsBundle) {
    sounds.PlayBGMusic("theme", true, 1);
    sounds.PlayBGMusic("battle", true, 1);
    WaitForLoads();
    EXPECT_NEAR(Listen(0.3).frequency, 600, 15);
    sounds.PlayBGMusicClip({}, true, 1);
    EXPECT_TRUE(AllBatchesAreReleased());
}

TEST_F(Sound, APositionalSoundRepeatsAfterItsInterval) {
    sounds.Play3DSound("low", {5, 0, 0}, 20, 1, 0.5f);
    WaitForLoads();
    const HeardSound first = Listen(0.9);
    EXPECT_GT(first.right, 2 * first.left);
    Listen(0.25);
    EXPECT_LT(Listen(0.3).Level(), 0.001);
    Listen(0.2);
    EXPECT_NEAR(Listen(0.5).Level(), first.Level(), first.Level() / 5);

    sounds.Play3DSound("battle", {}, 20, 1);
    sounds.CleanAll3DSound();
    Listen(0.2);
    EXPECT_LT(Listen(0.2).Level(), 0.001);
    EXPECT_TRUE(AllBatchesAreReleased());
}

TEST_F(Sound, ADamagedClipIsReadOnceHoweverOftenItIsPlayed) {
    const std::string cutShort(AsText(ReadFile(TestDataPath("cut-short.ogg")).value()));
    package.AddBundle("sound/broken.ferro3d", {{"broken.ogg", cutShort}});
    const std::function<void()> plays[] = {
        [&] { sounds.PlaySound("broken", false, 1, 0); },
        [&] { sounds.PlayBGMusic("broken", true, 1); },
        [&] { sounds.Play3DSound("broken", {}, 20, 1); },
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& play : plays) {
            play();
            WaitForLoads();
        }
    }
    // The file is read, refused and reported once; the sound library keeps some memory each time it refuses one.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Count("load clip:broken is null"), 1);
    EXPECT_FALSE(sounds.IsSoundPlaying("broken"));
    EXPECT_LT(Listen(0.2).Level(), 0.001);

    sounds.PlaySound("low", false, 1, 0);
    WaitForLoads();
    EXPECT_NEAR(Listen(0.3).frequency, 400, 20);
    EXPECT_TRUE(AllBatchesAreReleased());
}

}  // namespace
}  // namespace ferro
