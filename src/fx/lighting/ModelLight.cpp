/*
 * Renders a depth map of the previewed models and hands the light's direction, colour, map and
 * matrix to the shaders. The models' draws are recorded in a command buffer, rebuilt whenever an
 * object is added or removed, and a camera of its own replays them. OnFrame applies changes of the
 * public `shadow` flag, then moves the light and refreshes the matrix while there is something to
 * cast a shadow. The other methods use the camera that OnCreate makes, so it must have run first.
 */
#include "fx/lighting/ModelLight.h"

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

const PropertyId kDirectionId = "_BLightDir";
const PropertyId kLightColorId = "_BLightColor";
const PropertyId kShadowMapId = "_GlobalUIModelDepthTex";
const PropertyId kShadowMatrixId = "_GlobalUIModelLightTrans";

}  // namespace

FERRO_DESCRIBE(ModelLight) {}

ModelLight& ModelLight::instance() {
    // A handle, so that a new light is made if the old object has been destroyed.
    static Handle<ModelLight> s_instance;
    if (!s_instance) {
        s_instance = GameObject::Create("ModelLight")->AddComponent<ModelLight>();
        s_instance->GetGameObject().KeepAcrossScenes();
    }
    return *s_instance;
}

void ModelLight::OnCreate() {
    // Gives the shaders defined values until the first shadow map exists.
    Shader::Globals().SetTexture(kShadowMapId, Texture2D::CreateSolid(Color::Clear()));
    Shader::Globals().SetMatrix(kShadowMatrixId, Matrix4x4(0));
    m_ShadowShader = ShaderManager::GetInstance().FindShader("Hidden/B/DepthCapture");
    GetTransform().SetPosition({0, -800, 100});
    GetTransform().SetLocalEulerAngles({0, -180, 0});

    m_shadowMapCamera = GetGameObject().GetOrAddComponent<Camera>();
    Camera& camera = *m_shadowMapCamera;
    // The camera draws no scene object by itself, only what the command buffer holds.
    camera.cullingMask = 0;
    camera.depth = -8;
    camera.orthographic = true;
    camera.orthographicSize = 2;
    camera.farClip = 8;
    camera.allowHdr = camera.allowMultisampling = false;
    // Without a shadow map it would draw on the screen.
    camera.SetEnabled(false);
}

void ModelLight::Enable() {
    SetEnabled(true);
    CreateRenderTexture();
    // Replaces the values from OnCreate, and also a size that was set before this call.
    m_shadowMapCamera->orthographicSize = 3;
    m_shadowMapCamera->farClip = 10;
}

void ModelLight::Disable() {
    // Enable does not turn this on again; that is left to the caller.
    shadow = false;
    // Applied here because OnFrame, which otherwise does it, is about to stop.
    ApplyShadowSwitch();
    // Enable switches the camera on even while the shadows are off.
    m_shadowMapCamera->SetEnabled(false);
    SetEnabled(false);
}

void ModelLight::SetMapLevel(int level) {
    m_mapLevel = level;
    if (!shadow) return;
    // CreateRenderTexture keeps a target that exists, so the old one must go for the new size to
    // count. While shadows are off the level is only stored.
    m_shadowMapCamera->SetTargetTexture({});
    CreateRenderTexture();
}

void ModelLight::CreateRenderTexture() {
    if (!m_shadowMapCamera->GetTargetTexture()) {
        const int side = std::clamp(m_mapLevel, 1, Image::kMaxSide);
        m_shadowMapCamera->SetTargetTexture(
            MakeAsset<RenderTexture>(RenderTextureDescription{.width = side, .height = side, .depthBits = 16}));
        m_shadowMapCamera->GetTargetTexture()->SetName("UIShadowMap");
    }
    m_shadowMapCamera->SetEnabled(true);
    Shader::Globals().SetTexture(kShadowMapId, m_shadowMapCamera->GetTargetTexture());
}

void ModelLight::ApplyShadowSwitch() {
    // Yields the old value while storing the new one, so the rest runs on a change only. Both
    // flags start as true, so the first change is switching off.
    if (std::exchange(lastShadow, shadow) == shadow) return;
    Shader::SetGlobalKeyword("_BMODELSHADOW", shadow);
    Shader::SetGlobalKeyword("_BMODELSHADOW_OFF", !shadow);
    if (shadow) return CreateRenderTexture();
    // Off first, so that the camera never renders while its target is destroyed or unset.
    m_shadowMapCamera->SetEnabled(false);
    DestroyImmediate(m_shadowMapCamera->GetTargetTexture());
    m_shadowMapCamera->SetTargetTexture({});
}

void ModelLight::OnFrame() {
    // Points towards the light: with the rotation from OnCreate it shines along (0, 0, -1), and
    // (0, 0, 1, 0) is published.
    Shader::Globals().SetVector(kDirectionId, {-GetTransform().GetForward(), 0});
    Shader::Globals().SetColor(kLightColorId, color * Intensity);
    if (!m_shadowMapCamera) return;
    ApplyShadowSwitch();
    // With no active caster the matrix of an earlier frame stays in place.
    if (!shadow || std::ranges::none_of(objList, [](auto object) { return object && object->IsActiveInHierarchy(); }))
        return;

    PlaceLight();
    // Halves x and y and adds 0.5, so that -1..1 becomes 0..1 for the texture lookup; z is kept.
    // The product below applies from right to left: world, camera, projection, then this.
    const Matrix4x4 m_matrixPosToUV = ComposeMatrix({0.5f, 0.5f, 0}, {}, {0.5f, 0.5f, 1});
    Shader::Globals().SetMatrix(
        kShadowMatrixId, m_matrixPosToUV * m_shadowMapCamera->GetProjection() * m_shadowMapCamera->GetWorldToCamera());
}

void ModelLight::PlaceLight() {
    // Steps back from the looked-at point against the light's direction. A role at the origin,
    // with the default offset and a forward of (0, 0, -1), puts the light at (0, 2, 3).
    if (mainRoleTrans)
        GetTransform().SetPosition(mainRoleTrans->GetPosition() + offset - GetTransform().GetForward() * shadowHeight);
}

void ModelLight::SetMainRoleTsf(Transform& role) {
    mainRoleTrans = role;
    PlaceLight();
    // The object of a role followed earlier stays in the list.
    AddGameObject(role.GetGameObject());
}

void ModelLight::AddGameObject(Handle<GameObject> object) {
    // An object listed twice would be drawn twice. The buffer is rebuilt even for a known object,
    // so adding it again picks up renderers that have become active since.
    if (std::ranges::count(objList, object) == 0) objList.push_back(object);
    ResetCommandBuffer();
}

void ModelLight::RemoveGameObjectFromShadow(Handle<GameObject> object) {
    std::erase(objList, object);
    ResetCommandBuffer();
}

void ModelLight::Clear() {
    objList.clear();
    m_commandBuffer->Clear();
    m_shadowMapCamera->RemoveAllCommandBuffers();
}

// Records a snapshot: renderers and materials that change later are not seen until the next
// rebuild.
void ModelLight::ResetCommandBuffer() {
    m_commandBuffer->Clear();
    m_commandBuffer->ClearTarget(std::nullopt);
    // Destroyed objects must go first, as the loop uses each handle unchecked.
    std::erase_if(objList, [](Handle<GameObject> object) { return !object; });
    for (const Handle<GameObject> object : objList) {
        object->ForEachComponentInChildren<SkinnedMeshRenderer>(Inactive::Skip, [this](SkinnedMeshRenderer& renderer) {
            const auto& materials = renderer.GetSharedMaterials();
            for (int subMesh = 0; subMesh < std::ssize(materials); ++subMesh) {
                if (!materials[subMesh]) continue;
                // A copy, because setting the shader on the shared material would change how the
                // model itself is drawn.
                const Ref<Material> depthOnly = materials[subMesh]->Copy();
                depthOnly->SetShader(m_ShadowShader);
                m_commandBuffer->DrawRenderer(renderer, depthOnly, subMesh);
            }
        });
    }
    // Without this the camera would hold the buffer once more after each rebuild.
    m_shadowMapCamera->RemoveAllCommandBuffers();
    m_shadowMapCamera->AddCommandBuffer(m_commandBuffer);
}

}  // namespace ferro
