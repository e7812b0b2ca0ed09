/*
 * Checks particle systems, lines and trails, partly by advancing them and counting or measuring,
 * partly by drawing a frame and reading pixels. Emit builds a system from emitter settings in
 * JSON, as an effect file would hold them. The drawing tests add a test camera first and then rely
 * on one unit covering one pixel, with the world's origin at pixel 32,32.
 */
#include <gtest/gtest.h>

#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/particles/ParticleRenderer.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/TrailRenderer.h"
#include "platform/engine/scene/ObjectTree.h"
#include "support/Frames.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

// Wraps the settings in a one-component object and instantiates it. A DataError from bad settings
// passes through to the caller.
Handle<ParticleSystem> Emit(std::string_view emitter, Handle<Transform> parent = {}) {
    const std::string text = fmt::format(R"({{"components": [{{"type": "ParticleSystem", "emitter": {}}}]}})", emitter);
    return ObjectTree::Load("effect", Json::Parse(text))->Instantiate(parent)->GetComponent<ParticleSystem>();
}

TEST(Particles, BirthsDoNotDependOnTheFrameRate) {
    // Expected after 2.05 seconds. At 10 per second births fall at 0.1 to 2.0, so 20; a delay of
    // 0.5 leaves 15; a lifetime of 0.5 leaves those from 1.6 on, so 5. In the looping burst case
    // rounds start at 0, 0.75 and 1.5: three bursts of 3 and two of 10 make 29, as the third 10
    // would come at 2.2. A system that has stopped emitting still plays while particles live.
    const struct {
        std::string_view emitter;
        size_t living;
        bool playing;
    } cases[] = {
        {R"({"rate": 10})", 20, true},
        {R"({"rate": 10, "delay": 0.5})", 15, true},
        {R"({"rate": 10, "lifetime": 0.5})", 5, true},
        {R"({"rate": 8, "duration": 1, "loop": false})", 8, true},
        {R"({"rate": 10, "duration": 1, "loop": false, "lifetime": 0.5})", 0, false},
        {R"({"rate": 0, "duration": 0.75, "bursts": [{"time": 0, "count": 3}, {"time": 0.7, "count": 10}]})", 29, true},
        {R"({"rate": 1e30, "maxParticles": 7})", 7, true},
    };
    for (const int steps : {1, 7, 123}) {
        for (const auto& [emitter, living, playing] : cases) {
            const Handle<ParticleSystem> system = Emit(emitter);
            // The end lies between two births, so rounding in many small steps cannot move a birth
            // across it.
            for (int i = 0; i < steps; ++i) system->Advance(2.05f / static_cast<float>(steps));
            EXPECT_EQ(system->GetParticles().size(), living) << emitter << " in " << steps;
            EXPECT_EQ(system->IsPlaying(), playing) << emitter;
        }
    }
}

TEST(Particles, PlayPauseStopAndClear) {
    const Handle<ParticleSystem> system = Emit(R"({"rate": 4, "speed": 2, "gravity": [0, -4, 0],
                                                   "bursts": [{"time": 0, "count": 1}]})");
    system->SetPlaybackSpeed(2);
    RunFrameOf(0.25);
    // Double speed turns the frame of 0.25 into 0.5 seconds. The burst particle rises 2 * 0.5 and
    // falls 4 * 0.5 * 0.5 / 2, which leaves 0.5.
    EXPECT_NEAR(system->GetParticles()[0].position.y, 0.5f, 1e-4);
    const auto countAfterAFrame = [&] {
        RunFrameOf(0.25);
        return system->GetParticles().size();
    };
    system->Pause();
    // One from the burst and two at 4 per second over 0.5 seconds; the paused frame adds nothing.
    EXPECT_EQ(countAfterAFrame(), 3u);
    system->Play();
    EXPECT_EQ(countAfterAFrame(), 5u) << "going on must not repeat the burst";
    system->SetEmissionEnabled(false);
    EXPECT_EQ(countAfterAFrame(), 5u);
    system->SetEmissionEnabled(true);
    // Stopping ends the births but leaves the living particles alone.
    system->Stop();
    EXPECT_EQ(countAfterAFrame(), 5u);
    system->Clear();
    // After Stop, Play begins anew and the burst comes again: 1 + 2. Switching the object off and
    // on does the same below.
    system->Play();
    EXPECT_EQ(countAfterAFrame(), 3u);
    system->GetGameObject().SetActive(false);
    system->GetGameObject().SetActive(true);
    EXPECT_EQ(countAfterAFrame(), 3u);
}

TEST(Particles, TheScalingModeChoosesWhatGrows) {
    const struct {
        std::string_view mode;
        float distance, size;
    } cases[] = {{"hierarchy", 6 * (1 + 1), 6}, {"local", 2 * (1 + 1), 2}, {"shape", 6 + 1, 1}};
    // The parent's scale of 3 and the system's own 2 make 6. A particle starts 1 out on the ring
    // and flies 1 further: "hierarchy" scales both by 6, "local" both by 2, "shape" only the
    // start, giving 7 at plain size.
    const Handle<GameObject> parent = GameObject::Create();
    parent->GetTransform().SetLocalScale(Vector3(3));
    for (const auto& [mode, distance, size] : cases) {
        for (const bool world : {false, true}) {
            const Handle<ParticleSystem> system =
                Emit(fmt::format(R"({{"scaling": "{}", "worldSpace": {}, "shape": {{"kind": "ring", "radius": 1}},
                                 "speed": 1, "bursts": [{{"time": 0, "count": 1}}]}})",
                                 mode, world),
                     parent->GetTransform());
            system->GetTransform().SetLocalScale(Vector3(2));
            system->Advance(1);
            // Moved after the birth: particles in world space stay at height 0, the others go
            // along to 5.
            system->GetTransform().SetPosition({0, 5, 0});
            const Vector3 place =
                MultiplyPointAffine(system->GetParticlesToWorld(), system->GetParticles()[0].position);
            // The direction on the ring is not fixed, so only the distance in its plane is
            // compared.
            EXPECT_NEAR(std::hypot(place.x, place.z), distance, 1e-3) << mode;
            EXPECT_NEAR(place.y, world ? 0 : 5, 1e-3);
            EXPECT_NEAR(system->GetSizeScale(), size, 1e-3) << mode;
        }
    }
}

TEST(Particles, SettingsThatCannotWorkAreRefused) {
    // 1e300 does not fit a float, whereas the 1e30 used further up does and is merely capped.
    // "rte" shows that a misspelt key is refused instead of ignored.
    for (const char* emitter :
         {R"({"duration": 0})", R"({"lifetime": 0})", R"({"rate": 1e300})", R"({"rte": 1})", R"({"maxParticles": 1e9})",
          R"({"shape": {"kind": "star"}})", R"({"bursts": [{"time": 5, "count": 1}]})"}) {
        EXPECT_THROW(Emit(emitter), DataError) << emitter;
    }
}

TEST(Particles, AreDrawnFacingTheCameraWithTheSizeAndColourOfTheirAge) {
    const Handle<Camera> camera = AddTestCamera();
    // Seen from the side, so a particle that did not turn to the camera would show only its edge.
    camera->GetTransform().SetPosition({-10, 0, 0});
    camera->GetTransform().LookAt({});
    Emit(R"({"rate": 0, "bursts": [{"time": 0, "count": 1}], "lifetime": 1,
        "speed": 32, "size": 8, "sizeOverLife": [[0, 1, 0, 2], [1, 3, 2, 0]],
        "colorOverLife": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 1]]})");
    RunFrameOf(0.25);
    // At age 0.25 the particle is 32 * 0.25 = 8 up and 8 * 1.5 = 12 wide, so 5 from its middle is
    // inside and 7 is outside. At 0.5 it is 16 wide, and 7 is inside.
    EXPECT_THAT(ScreenPixel(32 + 5, 32 + 8), IsColor({0.75f, 0, 0.25f}));
    EXPECT_THAT(ScreenPixel(32 + 7, 32 + 8), IsColor(Color::Black()));
    RunFrameOf(0.25);
    EXPECT_THAT(ScreenPixel(32 + 7, 32 + 16), IsColor({0.5f, 0, 0.5f}));
    EXPECT_THAT(ScreenPixel(32, 32 + 6), IsColor(Color::Black()));
    RunFrameOf(0.3);
    // The age is now 1.1, past the lifetime of 1, so nothing is drawn.
    RunFrameOf(0.3);
    EXPECT_THAT(ScreenPixel(32, 62), IsColor(Color::Black()));
}

TEST(Particles, ShadersAddOrBlendAndClip) {
    AddTestCamera();
    const auto system = Emit(R"({"rate": 0, "bursts": [{"time": 0, "count": 2}], "speed": 0, "size": 40})");
    // Two half-transparent red particles lie on top of each other: adding gives 0.5 + 0.5 = 1,
    // blending gives 0.5 + 0.5 * 0.5 = 0.75.
    for (const auto& [shader, red] : {std::pair{"B/Particles/Additive", 1.f}, {"B/Particles/AlphaBlended", 0.75f}}) {
        const Ref<Material> material = MakeMaterial(kRed.WithAlpha(0.5f), shader);
        system->GetComponent<ParticleRenderer>()->SetSharedMaterial(material);
        RunFrames(1);
        EXPECT_THAT(ScreenPixel(20, 32), IsColor({red, 0, 0}));

        material->SetShader(Shader::Find(fmt::format("Hidden/{} 1", shader)));
        // The panel spans x from 0 to 30. Pixel 20 is at x = -12 and gets clipped; pixel 44 is at
        // 12 and stays.
        material->SetVector("_ClipPanelBottomLeftWS", {0, -30, 0, 1});
        material->SetVector("_ClipPanelTopRightWS", {30, 30, 0, 1});
        RunFrames(1);
        EXPECT_THAT(ScreenPixel(20, 32), IsColor(Color::Black()));
        EXPECT_THAT(ScreenPixel(44, 32), IsColor({red, 0, 0}));
    }
}

TEST(Ribbons, ALineTapersAndShadesAlongItsPoints) {
    AddTestCamera();
    const Handle<LineRenderer> line = GameObject::Create()->AddComponent<LineRenderer>();
    // The middle point is never set and stays at the origin, so the line runs straight through the
    // centre.
    line->SetPositionCount(3);
    line->SetPosition(0, {-30, 0, 0});
    line->SetPosition(2, {30, 0, 0});
    line->SetWidths(16, 0);
    line->SetColors(kRed, kGreen);
    // Has no effect on the first frame, because the points are in world space until
    // SetWorldSpace(false) lifts the line by 20.
    line->GetTransform().SetPosition({0, 20, 0});
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor({0.5f, 0.5f, 0}));
    // Near the start the line is about 15 wide, so 5 above its middle is still inside. At the
    // centre the width is 8, and 5 is outside.
    EXPECT_GT(ScreenPixel(6, 32 + 5).r, 0.8f);
    EXPECT_THAT(ScreenPixel(32, 32 + 5), IsColor(Color::Black()));

    line->SetWorldSpace(false);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(32, 52), IsColor({0.5f, 0.5f, 0}));
}

TEST(Ribbons, ATrailFollowsItsObjectAndExpires) {
    AddTestCamera();
    const Handle<TrailRenderer> trail = GameObject::Create()->AddComponent<TrailRenderer>();
    trail->SetWidths(6, 6);
    // Points come 0.1 seconds apart. When the object reaches 30, the point at x = 0 is 0.3 old and
    // remains, while the one at -10 is 0.4 old and gone.
    trail->SetTime(0.35f);
    for (int x = -30; x <= 30; x += 10) {
        trail->GetTransform().SetPosition(Vector3(x, 0, 0));
        RunFrameOf(0.1);
    }
    EXPECT_THAT(ScreenPixel(32 + 5, 32), IsColor(Color::White()));
    EXPECT_THAT(ScreenPixel(32 - 5, 32), IsColor(Color::Black()));

    // As a pooled effect does: no streak may lead from where it was.
    trail->Clear();
    trail->GetTransform().SetPosition({-30, 0, 0});
    RunFrameOf(0.1);
    EXPECT_THAT(ScreenPixel(32 + 5, 32), IsColor(Color::Black()));
}

}  // namespace
}  // namespace ferro
