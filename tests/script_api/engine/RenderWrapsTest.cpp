#include "platform/engine/scene/GameObject.h"
#include "script_api/ScriptApiTest.h"
#include "support/Frames.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

using RenderScripts = ScriptApiTest;

TEST_F(RenderScripts, SteerTheCameraAndChangeMaterialsByNameOrId) {
    AddTestCamera()->GetGameObject().SetTag(Camera::kMainTag);
    AddQuad(MakeMaterial(kRed));
    EXPECT_EQ(Run(R"(
        local E = FerroEngine
        local camera, renderer = E.Camera.main, E.GameObject.Find("Quad"):GetComponent("Renderer")
        local shared, id = renderer.sharedMaterial, E.Shader.PropertyToID("_Color")
        renderer.material:SetColor(id, {r = 0, g = 1, b = 0})
        camera.backgroundColor = {r = 0, g = 0, b = 1}
        camera.projectionMatrix = camera.projectionMatrix
        return shared:GetColor("_Color").r, shared:HasProperty(id), shared:HasProperty(-5), shared.shader.name,
               camera:WorldToScreenPoint({x = 8, y = 0, z = 0}, 2).x, E.Screen.width,
               E.SystemInfo.SupportsTextureFormat(6), E.SystemInfo.SupportsTextureFormat(99))"),
              "1 true false Engine/Opaque 40 64 true false");
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kGreen));
    EXPECT_THAT(ScreenPixel(0, 0), IsColor(kBlue));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(RenderScripts, AbsurdValuesDoNoHarm) {
    AddTestCamera()->GetGameObject().SetTag(Camera::kMainTag);
    AddQuad(MakeMaterial(kRed, "Engine/Transparent"));
    Run(R"(
        local E = FerroEngine
        local camera, texture = E.Camera.main, E.RenderTexture.New()
        texture.width = 1e9
        E.GameObject.Find("Quad"):GetComponent("Renderer").material:SetTexture("_MainTex", texture, 0)
        E.Renderer.New().material.shader = nil
        E.QualitySettings.antiAliasing = 1e9
        camera.clearFlags = 77)");
    RunFrames(1);
    Run("local camera = FerroEngine.Camera.main; camera.aspect = 0; camera.nearClipPlane = 0/0; "
        "camera:ScreenPointToRay({})");
    RunFrames(1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("A texture cannot be")));
}

}  // namespace
}  // namespace ferro
