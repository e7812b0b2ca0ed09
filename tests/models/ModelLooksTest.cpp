/*
 * Checks by pixel colours and log messages how a model's materials change at run time: outline,
 * scene light, alpha, blinks, dissolve and motion ghosts. Each test shows two models of one
 * template through ShowTwins, changes the first with calls on `model`, and then reads the screen
 * or the log after the effect has run. The second model shares mesh and materials with the first,
 * so its pixels show whether a change leaked. A destroyed model's object goes back to a pool and
 * serves the next model shown, which must look new.
 */
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "support/LogCapture.h"
#include "support/ModelScene.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

constexpr Color kGray{0.5f, 0.5f, 0.5f};
// Dark enough to be doubled: an intensity of 2 gives 0.8, while a red above 0.5 would clip at 1.
constexpr Color kDarkRed{0.4f, 0, 0};
constexpr const char* kBurn = "effect/burn.ferro3d";

/// Two dark red balls of one template, side by side before a gray ground.
class ModelLooks : public testing::Test, public ModelScene {
protected:
    static constexpr float kRadius = 8;

    ModelLooks() : ModelScene("B/Model/Scene/Toon") {
        // Bare ground must differ from the black outline, and the dissolve test counts the pixels
        // of this colour to find how much of the models is left.
        AddTestCamera()->backgroundColor = kGray;
        AddTexture("red", Color32::From(kDarkRed));
        AddBundle(kBurn, {{"burn.material.json", R"({"shader": "B/ModelEffect/Dissolve", "floats": {"_Spread": 8}})"}});
    }

    // Mesh and material are edited through `model` alone, and the twin gets both edits because the
    // two still share them. So this has to come before the effects of a test. A part without a
    // skin keeps its own mesh and gets an outline width of 0.
    void ShowTwins(const std::shared_ptr<VisualPropertyInfo>& vpi = Skinned()) {
        model = Show(vpi, {-16, 0, 0});
        twin = Show(vpi, {16, 0, 0});
        const Handle<SkinnedMeshRenderer> skin = model->GetInstance().Renderer();
        if (skin) MakeBall(*skin->GetMesh());
        model->GetCurrentMaterials().at(0)->SetFloat("_OutlineWidth", skin ? 2 : 0);
        RunFrames(1);
    }

    static std::shared_ptr<VisualPropertyInfo> Skinned() {
        const auto vpi = Part("body", "body", "red_mat");
        vpi->setBoneAndAnim("hero_bone", "hero_anim");
        return vpi;
    }

    static void MakeBall(Mesh& mesh);

    /// `x` counts from the middle of the ball.
    static Color OfModel(int x = 0) { return ScreenPixel(16 + x, 32); }
    // One pixel is one unit and pixel 32 is world 0, so the twin at x = 16 has its middle at 48.
    // With a radius of 8, x = 7 is just inside the ball and x = 8 lies on the outline.
    static Color OfTwin(int x = 0) { return ScreenPixel(48 + x, 32); }

    // Runs after the body of each test, so a test that provokes an error on purpose has to clear
    // the log itself.
    void TearDown() override {
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
        EXPECT_FALSE(log.Has("shader"));
    }

    LogCapture log;
    Handle<ModelData> model, twin;
    int calls = 0;
};

void ModelLooks::MakeBall(Mesh& mesh) {
    constexpr uint32_t kSteps = 24;
    MeshData& data = mesh.Edit();
    data = {};
    std::vector<uint32_t> indices;
    // Both loops include kSteps, which gives 25 * 25 = 625 vertices. The last column lies on the
    // first one but has u = 1 instead of 0, so the texture does not run backwards across the
    // closing strip.
    for (uint32_t ring = 0; ring <= kSteps; ++ring) {
        for (uint32_t step = 0; step <= kSteps; ++step) {
            const Vector2 uv = Vector2(step, ring) / float(kSteps);
            // The inner turn tilts the downward vector from the lower pole to the upper one, and
            // the outer turn leads round the ball. The length stays 1, so the result serves as
            // normal and, times kRadius, as position.
            const Vector3 normal = AngleAxis(-360 * uv.x, kUp) * (AngleAxis(180 * uv.y, kRight) * -kUp);
            data.positions.push_back(normal * kRadius);
            data.normals.push_back(normal);
            data.uv.push_back(uv);
            const uint32_t here = ring * (kSteps + 1) + step, above = here + kSteps + 1;
            // The last ring and column start no cell, as they have no neighbour above or beside
            // them. For ring 1 and step 2, here = 27 and above = 52, so the cell becomes the
            // triangles 27, 52, 53 and 27, 53, 28.
            if (ring < kSteps && step < kSteps)
                indices.insert(indices.end(), {here, above, above + 1, here, above + 1, here + 1});
        }
    }
    data.subMeshes = {indices};
}

TEST_F(ModelLooks, TheOutlineIsSwitchedForOneModel) {
    ShowTwins();
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
    EXPECT_THAT(OfModel(8), IsColor(Color::Black()));
    model->OpenOutLinePass(false);
    RunFrames(1);
    EXPECT_THAT(OfModel(8), IsColor(kGray));
    EXPECT_THAT(OfTwin(8), IsColor(Color::Black()));
    model->SetBlinkEffectRimLight(0.1f, 1, Color::Black(), Color::Black());
    RunFrames(12);
    EXPECT_THAT(OfModel(8), IsColor(kGray)) << "the shared materials came back with their outline";
    model->SetNormalEffect();
    RunFrames(1);
    EXPECT_THAT(OfModel(8), IsColor(kGray));
    model->OpenOutLinePass(true);
    RunFrames(1);
    EXPECT_THAT(OfModel(8), IsColor(Color::Black()));
}

TEST_F(ModelLooks, TheScenesLightShadesTheFarSide) {
    Shader::Globals().SetVector("_BSceneLightDir", {1, 0, 0, 0});
    Shader::Globals().SetColor("_BSceneLightColor", {2, 2, 2});
    ShowTwins();
    // The lit side shows 0.4 * 2 = 0.8, and the far side keeps 0.55 of that, which is 0.44.
    EXPECT_THAT(OfModel(6), IsColor({0.8f, 0, 0}));
    EXPECT_THAT(OfModel(-6), IsColor({0.44f, 0, 0}));
}

TEST_F(ModelLooks, EditsStayWithTheirModelAndNotWithItsPooledObject) {
    ShowTwins();
    const Handle<GameObject> object = model->GetInstanceObj();
    model->ChangeMaterialAlpha(0.5f);
    RunFrames(1);
    EXPECT_THAT(OfModel(), IsColor(Lerp(kGray, kDarkRed, 0.5f)));
    // Set directly on the material and expected to last through the alpha change below, so that
    // change must go on with the same copies and not start again from the shared ones.
    model->GetMaterials().at(0)->SetFloat("_intensity", 0);
    model->ChangeMaterialAlpha(1);
    RunFrames(1);
    EXPECT_THAT(OfModel(), IsColor(Color::Black()));
    model->ChangeMaterialFloat("_intensity", 2);
    RunFrames(1);
    EXPECT_THAT(OfModel(), IsColor({0.8f, 0, 0}));
    EXPECT_THAT(OfTwin(), IsColor(kDarkRed));

    model->Destroy();
    // Unless the pool returns the same object, the colour check below says nothing about left-over
    // edits.
    ASSERT_EQ(Show(Skinned(), {-16, 0, 0})->GetInstanceObj(), object);
    RunFrames(1);
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
}

TEST_F(ModelLooks, AMissingMaterialIsReportedOnceACall) {
    ShowTwins();
    model->GetSingleRender()->SetSharedMaterials({nullptr});
    model->OpenOutLinePass(false);
    EXPECT_EQ(log.Count("Model TrySaveRawMats failed"), 1);
    log.Clear();
}

TEST_F(ModelLooks, ABlinkRunsOnRealTime) {
    ShowTwins();
    Time::SetTimeScale(0);
    model->SetBlinkEffect(0.3f, 6);
    RunFrames(13);
    // At 0.2 s the factor is 1 + (6 - 1) * sin(0.2), about 1.99, so red is about 0.8. With the
    // time scale at 0, a blink on scaled time would not move at all.
    EXPECT_THAT(OfModel(), IsColor({0.4f * (1 + 5 * std::sin(0.2f)), 0, 0}));
    EXPECT_THAT(OfTwin(), IsColor(kDarkRed));
    RunFrames(6);
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
}

TEST_F(ModelLooks, ARimLightPeaksHalfWayAndEnds) {
    ShowTwins();
    model->SetBlinkEffectRimLight(0.5f, 1, Color::Black(), kGreen);
    RunFrames(1);
    EXPECT_LT(OfModel(7).g, 0.02f);
    RunFrames(15);
    EXPECT_GT(OfModel(7).g, 0.5f);
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
    EXPECT_LT(OfTwin(7).g, 0.02f);
    RunFrames(16);
    // Compares the materials themselves, as copies left behind could look just the same.
    EXPECT_EQ(model->GetCurrentMaterials(), twin->GetCurrentMaterials());
}

TEST_F(ModelLooks, ARimLightEndsOnAModelWithoutASkinToo) {
    ShowTwins(Prefab());
    model->SetBlinkEffectRimLight(0.1f, 0, kGreen, kGreen);
    RunFrames(2);
    EXPECT_THAT(OfModel(), IsColor({0, 1, 1}));
    RunFrames(6);
    EXPECT_THAT(OfModel(), IsColor(kBlue));
}

TEST_F(ModelLooks, ADissolveEatsTheModelAndItsCallbackMayStartTheNext) {
    ShowTwins();
    const auto shown = [] { return 64 * 64 - CountPixels(Screen::Capture(), kGray); };
    const int both = shown();
    const Vector4 start{-24, 0, 0, 0};
    const auto comeBack = [&] { model->SetDynamicDissloveEffect(-0.25f, 1, 0, start, kBurn, Counter(calls)); };
    model->SetDynamicDissloveEffect(1, 0, 1000, start, kBurn, Script([] { ADD_FAILURE() << "it was replaced"; }));
    // The value climbs from 0 to 1 by 1/32 a frame, so it ends after 22 + 10 frames with one ball
    // left. Then `comeBack` leads from 1 to 0 by 0.25 a frame, well within the last 10. It
    // captures locals by reference, so it has to run before the test body ends.
    model->SetDynamicDissloveEffect(1 / 32.f, 0, 1, start, kBurn, Script(comeBack));

    RunFrames(22);
    EXPECT_THAT(shown(), testing::AllOf(testing::Gt(both / 2 + 10), testing::Lt(both - 130)));
    RunFrames(10);
    EXPECT_EQ(shown(), both / 2);
    EXPECT_THAT(OfTwin(), IsColor(kDarkRed));
    RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
}

TEST_F(ModelLooks, ADissolveWhoseModelHasGoneLeavesTheNextOneAlone) {
    ShowTwins();
    model->SetDynamicDissloveEffect(0.1f, 1, 2, {}, kBurn, Counter(calls));
    // The model goes before FinishLoads, so the dissolve may get its material when the pooled
    // object already belongs to the next model.
    model->Destroy();
    Show(Skinned(), {-16, 0, 0});
    FinishLoads();
    EXPECT_THAT(OfModel(), IsColor(kDarkRed));
    EXPECT_EQ(calls, 0);
}

TEST_F(ModelLooks, ATrailFadesWhereTheModelWasAndReusesItsGhosts) {
    ShowTwins();
    Time::SetStep(0.125);
    const auto ghosts = [] { return GameObject::Find("TempGameObjectRoot")->GetTransform().GetChildCount(); };
    for (const bool soul : {false, true}) {
        model->SetPosition({-16, 0, 0});
        model->OpenMotionGhost(soul, kBlue, 0.125f, 3, 1);
        RunFrames(5);
        model->SetPosition({-16, 20, 0});
        RunFrames(1);
        // Without `soul`, a quarter of gray and three quarters of blue give (0.125, 0.125, 0.875).
        // With it, blue is added to the ground: 0.5 + 0.35 * 0.75 = 0.7625.
        EXPECT_THAT(OfModel(),
                    IsColor(soul ? Color{0.5f, 0.5f, 0.5f + 0.35f * 0.75f} : kGray * 0.25f + Color{0, 0, 0, 0.75f}));
        EXPECT_THAT(OfTwin(), IsColor(kDarkRed));
        RunFrames(30);
        EXPECT_THAT(OfModel(), IsColor(kGray));
        EXPECT_THAT(ghosts(), testing::AllOf(testing::Ge(3), testing::Le(5)));

        model->CloseMotionGhost();
        model->SetPosition({0, -20, 0});
        RunFrames(8);
        // This pixel is world (-16, 20), where the model stood until the move above. Eight steps
        // of 0.125 s give its last ghosts one second to fade.
        EXPECT_THAT(ScreenPixel(16, 52), IsColor(kGray));
    }
    model->Destroy();
    RunFrames(1);
    EXPECT_EQ(ghosts(), 0);
}

}  // namespace
}  // namespace ferro
