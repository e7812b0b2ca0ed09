#include "core/CommonConst.h"
#include "fx/lighting/ModelLight.h"
#include "fx/lighting/SceneModelLight.h"
#include "fx/quality/GpuProbes.h"
#include "fx/quality/HardWareQuality.h"
#include "fx/reflection/BReflection.h"
#include "fx/reflection/WaterReflection.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/scene/ObjectTree.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

constexpr const char* kModelShader = "B/Model/Scene/Toon";

class Lighting : public testing::Test {
protected:
    Lighting() {
        camera->backgroundColor = Color::Black();
        camera->GetGameObject().SetTag(Camera::kMainTag);
    }

    void TearDown() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }

    /// A level floor at height 0, seen from 30 degrees above.
    Handle<MeshRenderer> AddFloor(Ref<Material> material) const {
        camera->GetTransform().SetLocalEulerAngles({30, 0, 0});
        camera->GetTransform().SetPosition(camera->GetTransform().GetForward() * -200.f);
        const Handle<MeshRenderer> floor = AddQuad(std::move(material), {}, 200);
        floor->GetTransform().SetLocalEulerAngles({90, 0, 0});
        return floor;
    }

    /// Red stands on the floor, and green on red. Answers the material of red.
    static Ref<Material> AddTotem() {
        const Ref<Material> bottom = MakeMaterial(kRed, "B/Model/MirrorTexture");
        AddQuad(bottom, {0, 8, 0});
        AddQuad(MakeMaterial(kGreen, "B/Model/MirrorTexture"), {0, 24, 0});
        return bottom;
    }

    static void ExpectTotemUpsideDown() {
        RunFrames(2);
        EXPECT_THAT(ScreenPixel(32, 53), IsColor(kGreen));
        EXPECT_THAT(ScreenPixel(32, 25), IsColor(kRed * Color(0.5f, 1, 1)));
        EXPECT_THAT(ScreenPixel(32, 11), IsColor(kGreen * Color(1, 0.5f, 1)));
        EXPECT_THAT(ScreenPixel(5, 11), IsColor(Color::Black()));
    }

    BundlePackage package;
    LogCapture log;
    Handle<Camera> camera = AddTestCamera();
};

TEST_F(Lighting, AMirrorFloorShowsTaggedObjectsUpsideDown) {
    const Ref<Material> bottom = AddTotem();
    AddQuad(MakeMaterial(kBlue), {-27, 24, 0});
    const Handle<MeshRenderer> floor = AddFloor(MakeMaterial(Color::Black(), "B/Scene/Mirror"));
    floor->GetSharedMaterial()->SetKeyword(MirrorCamera::ReflectKeyword, true);
    const Handle<BReflection> mirror = floor->GetGameObject().AddComponent<BReflection>();
    ExpectTotemUpsideDown();

    // With the camera at height 100 and the mirror at 50, the reflected camera stands at height 0.
    Transform& eye = camera->GetTransform();
    eye.SetPosition({eye.GetPosition().x, 100, eye.GetPosition().z});
    mirror->m_ClipPlaneOffset = 50;
    bottom->SetMainColor(kBlue);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(32, 25), IsColor(kRed * Color(0.5f, 1, 1)));
    mirror->m_ClipPlaneOffset = 0;
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(32, 25), IsColor(kBlue * Color(1, 1, 0.5f)));
}

TEST_F(Lighting, WaterMayBeOnALayerThatItReflects) {
    AddTotem();
    AddFloor(nullptr);
    MeshData level{.uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, .subMeshes = {{0, 1, 2, 3, 2, 1}}};
    for (const Vector2& corner : level.uv) level.positions.emplace_back(corner.x * 200 - 100, 0, corner.y * 200 - 100);
    const Handle<GameObject> pond = GameObject::Create("Pond");
    MeshRenderer::AddTo(*pond, MakeAsset<Mesh>(std::move(level)), MakeMaterial(Color::Black(), "B/Scene/Water"));
    const Handle<WaterReflection> water = pond->AddComponent<WaterReflection>();
    water->currentCamera = camera;
    water->reflectLayers = kEveryLayer;
    ExpectTotemUpsideDown();
}

TEST_F(Lighting, TheSceneLightColoursAModelAndThrowsItsShadowOnTheGround) {
    AddFloor(MakeMaterial(Color::White()));
    AddQuad(nullptr, {0, 8, 0})
        ->SetSharedMaterials(
            {MakeMaterial(Color::White(), kModelShader), MakeMaterial(Color::White(), "B/Model/PlanarShadow")});
    const Handle<SceneModelLight> sun = GameObject::Create("Sun")->AddComponent<SceneModelLight>();
    sun->shadowLightEulerAngles = {45, 180, 0};
    sun->shadowColor = kBlue;
    sun->shadowFalloff = sun->backLightIntensity = 0;
    sun->Reset();
    sun->SetMainLight({}, kRed, 1);
    RunFrames(1);
    EXPECT_THAT(ScreenPixel(32, 39), IsColor(kRed));
    EXPECT_THAT(ScreenPixel(32, 28), IsColor(kBlue));
    EXPECT_THAT(ScreenPixel(32, 20), IsColor(Color::White()));
}

TEST_F(Lighting, APreviewLiesInTheShadowOfWhatWasAddedToItsLight) {
    const Vector3 stage{0, -800, 0};
    camera->GetTransform().SetPosition(stage + Vector3(0, 0, -1));
    camera->orthographicSize = 2;
    AddQuad(MakeMaterial(Color::White(), kModelShader), stage, 4);
    const Handle<MeshRenderer> quad = AddQuad(nullptr, stage + Vector3(0, 0, -2), 1);
    const Handle<SkinnedMeshRenderer> caster = quad->GetGameObject().AddComponent<SkinnedMeshRenderer>();
    caster->SetMesh(Mesh::CreateQuad());
    caster->SetSharedMaterials({MakeMaterial(Color::White(), kModelShader)});

    ModelLight& light = ModelLight::instance();
    light.color = kGreen;
    light.offset = {};
    light.Enable();
    light.SetForward({0, 0, 1});
    light.SetMainRoleTsf(quad->GetTransform());
    RunFrames(2);
    EXPECT_THAT(ScreenPixel(5, 5), IsColor(kGreen));
    EXPECT_LT(ScreenCentre().g, 0.7f);

    light.shadow = false;
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kGreen));

    light.Enable();
    light.Disable();
    EXPECT_FALSE(light.GetComponent<Camera>()->IsEnabled());
}

TEST_F(Lighting, EachCopyOfATemplateAddsItsLightMapsAndSortsItsActiveParts) {
    const Ref<Template> house = ObjectTree::Load("house", Json::Parse(R"({
        "components": [{"type": "SceneSortingOrder", "order": 5},
                       {"type": "PrefabLightmapData", "lightmaps": [null, null],
                        "renderers": [{"renderer": "Wall", "lightmapIndex": 1}]}],
        "children": [{"name": "Wall", "components": [{"type": "MeshRenderer"}]},
                     {"name": "Ruin", "active": false, "components": [{"type": "MeshRenderer"}]}]})"));
    house->Instantiate();
    Transform& second = house->Instantiate()->GetTransform();
    EXPECT_EQ(RenderSettings::Lightmaps().size(), 4u);
    EXPECT_EQ(second.Find("Wall")->GetComponent<Renderer>()->GetLightmapIndex(), 3);
    EXPECT_EQ(second.Find("Wall")->GetComponent<Renderer>()->GetSortingOrder(), 5);
    EXPECT_EQ(second.Find("Ruin")->GetComponent<Renderer>()->GetSortingOrder(), 0);
}

TEST_F(Lighting, APointLightFollowsItsCurveFromItsLastReset) {
    AddQuad(MakeMaterial(Color::White(), kModelShader));
    const Json lamp = Json::Parse(R"({"position": [0, 0, -5], "components": [{"type": "SceneModelPointLight",
        "Intensity": 0, "backLightIntensity": 0, "pointLightRange": 1000, "pointLightIntensity": [[0, 0], [1, 1]]}]})");
    RunFrameOf(7);
    ObjectTree::Load("lamp", lamp)->Instantiate()->GetComponent<SceneModelPointLight>()->AllReset();
    RunFrameOf(0);
    EXPECT_THAT(ScreenCentre(), IsColor(Color::Black()));
    RunFrameOf(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kRed, 0.05f));
}

TEST_F(Lighting, TheProbesJudgeTheDeviceAndLeaveTheScreenAlone) {
    EXPECT_FALSE(CheckSupportVertTex2DLod::GetSupportVertTex2DLodTest());
    CommonConst::OpenAnimationInstance = true;
    EXPECT_TRUE(HardWareQuality::SupportAnimationInstance());
    EXPECT_TRUE(CheckSupportVertTex2DLod::GetSupportRGBAHalfTest());
    CheckSupportStencil::BeginCheckStencil();
    EXPECT_TRUE(CheckSupportStencil::GetSupportStencilTest());
    EXPECT_TRUE(log.Has("ratio=1.0")) << "each pixel was drawn once";
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(Color::Black()));
}

}  // namespace
}  // namespace ferro
