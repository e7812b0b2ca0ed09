/*
 * Listens to what AudioSource mixes and compares its level, frequency and balance with the tone
 * that was put in. The Audio tests run once with clips held whole and once with streamed clips,
 * since both must sound alike. Each makes a tone source, changes it, and measures a stretch of
 * output with Listen, which also lets the playback move on. Tests that depend on the device not
 * having been opened yet run in a process of their own. Choosing the load type on import is tested
 * separately.
 */
#include <gmock/gmock.h>
#include <sndfile.h>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"
#include "support/Sounds.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

constexpr float kSilence = 0.002f;

Handle<AudioSource> MakeSource(Ref<AudioClip> clip) {
    const auto source = GameObject::Create()->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

class Audio : public testing::TestWithParam<AudioLoadType> {
protected:
    // Static, so that the lambda without captures in the first test can call it; GetParam is
    // static too.
    static Handle<AudioSource> MakeToneSource(double seconds, int channels = 1) {
        const auto file = std::make_shared<Bytes>(ToBytes(MakeTone(seconds, 440, channels)));
        return MakeSource(MakeAsset<AudioClip>(file, GetParam()));
    }
};

INSTANTIATE_TEST_SUITE_P(WholeAndStreamed, Audio, testing::Values(AudioLoadType::Whole, AudioLoadType::Streaming));

TEST_P(Audio, ASoundFollowsVolumeAndPitchAndLoopsWithoutAGap) {
    // Where nothing has sounded yet, so that the device shows that it opens only for a sound.
    test::InOwnProcess([] {
        // The tone holds 0.3 * 440 = 132 whole cycles, so its end meets its start and a break in
        // the loop can only come from the playback.
        const auto source = MakeToneSource(0.3);
        source->SetLoop(true);
        RunFrames(1);
        EXPECT_FALSE(AudioDevice::IsOpen());
        source->Play();
        const HeardSound full = Listen(0.2);
        EXPECT_GT(full.left, 0.1f);
        // A mono clip without a spatial blend must reach both ears equally.
        EXPECT_NEAR(full.left, full.right, 0.001f);
        EXPECT_NEAR(full.frequency, 440, 10);

        // One frame far longer than the clip must not disturb the loop.
        RunFrameOf(5);
        source->SetVolume(0.5f);
        source->SetPitch(2);
        // At double pitch a pass takes 0.15 seconds, so three seconds cross about twenty seams.
        // Gaps there would pull the measured frequency away from 880, hence the narrow tolerance.
        const HeardSound changed = Listen(3);
        EXPECT_NEAR(changed.Level() / full.Level(), 0.5f, 0.02f);
        EXPECT_NEAR(changed.frequency, 880, 3);
    });
}

TEST_P(Audio, APauseKeepsThePlaceAndTheEndOrALostClipStops) {
    const auto source = MakeToneSource(3);
    source->Play();
    Listen(2.5);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // The second of silence must not use up the clip: 2.5 seconds were heard before it, so 0.4
    // more leave the source playing at 2.9, and another 0.2 pass the end at 3. A resume that
    // started over would still be playing then.
    EXPECT_LT(Listen(1).Level(), kSilence);
    source->Play();
    EXPECT_NEAR(Listen(0.4).frequency, 440, 10);
    EXPECT_TRUE(source->IsPlaying());
    Listen(0.2);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    EXPECT_GT(Listen(0.2).Level(), 0.1f);
    // The source must stop at once, without a frame in between.
    DestroyImmediate(source->GetClip());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_LT(Listen(0.2).Level(), kSilence);
}

TEST_P(Audio, APositionalSoundFadesLinearlyAndComesFromItsSide) {
    Transform& ears = GameObject::Create()->AddComponent<AudioListener>()->GetTransform();
    // Away from the origin, so that a sound placed without regard to the listener would be heard
    // at the wrong distance.
    ears.SetPosition({100, 0, 0});
    const auto source = MakeToneSource(1, 2);
    source->SetLoop(true);
    source->SetSpatialBlend(1);
    source->SetMinDistance(2);
    source->SetMaxDistance(10);
    source->Play();
    const auto hearAt = [&](Vector3 offset) {
        source->GetTransform().SetPosition(ears.GetPosition() + offset);
        RunFrames(2);
        return Listen(0.2);
    };

    // One unit is inside the minimum distance of 2, so this is the full level against which the
    // others are measured.
    const float near = hearAt({0, 0, 1}).Level();
    EXPECT_GT(near, 0.1f);
    // The share is (10 - distance) / (10 - 2), held between 0 and 1: 4 gives 6 / 8 and 8 gives 2 /
    // 8.
    for (const auto& [distance, share] : {std::pair(2.f, 1.f), {4.f, 0.75f}, {8.f, 0.25f}, {11.f, 0.f}}) {
        EXPECT_NEAR(hearAt({0, 0, distance}).Level() / near, share, 0.02f) << distance;
    }
    const HeardSound beside = hearAt({2, 0, 0});
    EXPECT_GT(beside.right, 2 * beside.left);
    // With the listener facing the other way, the same place in the world is on its left.
    ears.SetEulerAngles({0, 180, 0});
    const HeardSound turned = hearAt({2, 0, 0});
    EXPECT_GT(turned.left, 2 * turned.right);
}

TEST_P(Audio, WithoutASoundCardALoudOggIsMixedSilentlyAndUndistorted) {
    // The sound library reads its drivers once, when it is first used; and the device is opened once.
    test::InOwnProcess([this] {
        const TempFolder folder;
        SF_INFO info{.samplerate = 44100, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS};
        std::vector<float> samples(info.samplerate / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            // The peaks reach 1.1, beyond the full scale of 1, which Vorbis can carry. Half a
            // second at 300 Hz is 150 whole cycles, so the loop has no seam of its own.
            samples[i] = 1.1f * std::sin(glm::radians(360.f * 300 * i / 44100));
        }
        SNDFILE* const ogg = sf_open((folder / "loud.ogg").c_str(), SFM_WRITE, &info);
        sf_write_float(ogg, samples.data(), std::ssize(samples));
        // Closing writes out what the encoder still holds, so the file can only be read after
        // this.
        sf_close(ogg);

        LogCapture log;
        // This must come before the first use of sound in the process, and headless must be off so
        // that a real device is tried and its failure met.
        setenv("ALSOFT_DRIVERS", "wave", 1);  // It has no file to write to, so it cannot be opened.
        Application::Options.headless = false;
        const auto source =
            MakeSource(MakeAsset<AudioClip>(std::make_shared<Bytes>(ToBytes(folder.Read("loud.ogg"))), GetParam()));
        source->SetLoop(true);
        source->Play();
        EXPECT_NEAR(Listen(3).frequency, 300, 3);
        // The failure is reported once, and the source still plays as if it were heard.
        EXPECT_EQ(log.Count("runs silently"), 1);
    });
}

TEST(AudioImport, TheBundleChoosesHowAClipLoads) {
    LogCapture log;
    // Length decides the load type unless told otherwise: half a second is held whole and eleven
    // seconds are streamed. The background option makes the load return before the clip is ready.
    const auto bundle = OpenBundle({{"bundle.json", R"({"files": {"late.wav": {"background": true}}})"},
                                    {"click.wav", MakeTone(0.5)},
                                    {"music.wav", MakeTone(11)},
                                    {"late.wav", MakeTone(1)},
                                    {"broken.ogg", "OggS and nothing more"}});
    const auto click = bundle->Load<AudioClip>("click");
    EXPECT_EQ(click->GetLoadState(), AudioLoadState::Loaded);
    EXPECT_EQ(click->GetLoadType(), AudioLoadType::Whole);
    EXPECT_FLOAT_EQ(click->GetLength(), 0.5f);
    EXPECT_EQ(bundle->Load<AudioClip>("music")->GetLoadType(), AudioLoadType::Streaming);
    EXPECT_FALSE(bundle->Load<AudioClip>("broken"));
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("broken.ogg")));

    const auto source = MakeSource(bundle->Load<AudioClip>("late"));
    // Playing a clip that is still loading already counts as playing, and the sound follows once
    // the clip is there.
    source->Play();
    EXPECT_EQ(source->GetClip()->GetLoadState(), AudioLoadState::Loading);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Listen(0.2).Level(), 0.1f);
    source->SetEnabled(false);
    // Play on a disabled source must not sound.
    source->Play();
    EXPECT_LT(Listen(0.2).Level(), kSilence);
}

}  // namespace
}  // namespace ferro
