/*
 * Films one model with a camera of its own into a pooled render texture, which a UI sprite then
 * shows. InitAvatar prepares the model's layers, place, skins and blending and then calls
 * InitCamera, which makes what is still missing. Textures change hands only in UseTexture, so that
 * cameras, material and sprite agree on the current one. SetActive(false) gives the texture back
 * while keeping the cameras, and Destroy frees everything and leaves the manager's list.
 */
#include "models/preview/MyAvatar.h"

#include "assets/shaders/ShaderManager.h"
#include "fx/post/LutMapping.h"
#include "fx/quality/HardWareQuality.h"
#include "models/ModelDataManager.h"
#include "models/preview/AvatarManager.h"
#include "models/preview/PreviewLayers.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "ui/toolkit/UIAtlas.h"

namespace ferro {
namespace {

constexpr float kSmallestScale = 0.1f;
constexpr float kLargestScale = 2;
constexpr float kCameraSizeFactor = 3;
constexpr float kNearClip = 0.3f;
constexpr float kFarClip = 50;
constexpr Vector3 kCameraOffset{0, 1, 10};
constexpr Vector3 kCameraAngles{5, 180.1f, 0};
/// A mount nearer to the origin than this, squared, counts as none.
constexpr float kAtOrigin = 1e-10f;

const PropertyId SrcBlendColorBendModeID = "_SrcBlend";
const PropertyId DstBlendColorBendModeID = "_DstBlend";
const PropertyId SrcBlendAlphaBendModeID = "_SrcBlendAlpha";
const PropertyId DstBlendAlphaBendModeID = "_DstBlendAlpha";

/// On the screen nobody reads the alpha that a material leaves. In a preview it says how much of the window is hidden:
/// glass must add to it, and light must leave it alone.
struct AlphaBlending {
    BlendFactor source, destination, alphaSource, alphaDestination;
};

// In the first row, glass of alpha 0.5 over an empty window leaves 0.5, and a second pane leaves
// 0.5 + 0.5 * 0.5 = 0.75. The other two rows add light: their alpha factors of zero and one keep
// the alpha already there.
constexpr AlphaBlending kAlphaBlendings[] = {
    {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, BlendFactor::One, BlendFactor::OneMinusSrcAlpha},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::One},
    {BlendFactor::One, BlendFactor::One, BlendFactor::Zero, BlendFactor::One},
};

void TryUpdateRendererBlendMode(const Renderer& renderer) {
    // These are the shared materials, so the change reaches whatever else is drawn with them.
    // Doing it again changes nothing more, which matters because InitAvatar runs again on each
    // refresh.
    for (const Ref<Material>& material : renderer.GetSharedMaterials()) {
        if (!material || !material->HasProperty(SrcBlendColorBendModeID)) continue;
        const auto source = static_cast<BlendFactor>(material->GetInt(SrcBlendColorBendModeID));
        const auto destination = static_cast<BlendFactor>(material->GetInt(DstBlendColorBendModeID));
        for (const AlphaBlending& blending : kAlphaBlendings) {
            // A colour blending that is not in the table keeps the alpha factors it has.
            if (blending.source != source || blending.destination != destination) continue;
            material->SetInt(SrcBlendAlphaBendModeID, static_cast<int>(blending.alphaSource));
            material->SetInt(DstBlendAlphaBendModeID, static_cast<int>(blending.alphaDestination));
        }
    }
}

int ToPixels(int units, float scale) {
    // 200 units at a scale of 1.5 give 300 pixels. A result of zero or less becomes 1, as a
    // texture needs at least one pixel a side.
    return std::clamp(ToInteger(scale * static_cast<float>(units)), 1, Image::kMaxSide);
}

}  // namespace

// Width and height are raised to at least 1, so the aspect is never a division by zero. The scale
// is held between 0.1 and 2: 3 becomes 2, while 0 becomes 0.1, and so does a value that is not a
// number, because its comparison fails.
MyAvatar::MyAvatar(AvatarManager& manager, ModelData& entity, Vector3 pos, int width, int height, float orsize,
                   bool use3DCamera, float scale)
    : mManager(manager),
      mObjPos(pos),
      mWidth(std::max(width, 1)),
      mHeight(std::max(height, 1)),
      mScale(scale >= kSmallestScale ? std::min(scale, kLargestScale) : kSmallestScale),
      mOrthographicSize(orsize * kCameraSizeFactor),
      mUse3DCamera(use3DCamera),
      mAtlasGameObject(GameObject::Create("AvatarObject")),
      mAvatarAtlas(mAtlasGameObject->AddComponent<UIAtlas>()) {
    mAtlasGameObject->KeepAcrossScenes();
    InitAvatar(entity);
}

LayerMask MyAvatar::MaskOf(int layer) {
    return static_cast<LayerMask>(1u << (static_cast<unsigned>(layer) % Layers::kCount));
}

int MyAvatar::rtWidth() const {
    return ToPixels(mWidth, mScale);
}

int MyAvatar::rtHeight() const {
    return ToPixels(mHeight, mScale);
}

void MyAvatar::InitAvatar(ModelData& entity) {
    const Handle<GameObject> object = entity.GetInstanceObj();
    if (!object || !mAtlasGameObject) return;
    mEntity = entity;
    // The id outlasts the handle: RefreshAvatar uses it to look the model up again.
    mEntityId = entity.GetId();

    PreviewLayers::Assign(*object, CommonConst::AvatarLayer);
    if (mOpenMirror && mMirrorFadeOut) ResetEffectLayer(object->GetTransform());
    // Has to come before InitCamera, which places a new camera by where the model stands.
    entity.SetPosition(mObjPos);
    // Inactive parts are included, since they may be shown later without another call of
    // InitAvatar.
    object->ForEachComponentInChildren<SkinnedMeshRenderer>(Inactive::Include, [](SkinnedMeshRenderer& skin) {
        if (skin.GetBonesPerVertex() == 1) skin.SetBonesPerVertex(2);
    });
    object->ForEachComponentInChildren<Renderer>(Inactive::Include, TryUpdateRendererBlendMode);
    InitCamera();
}

bool MyAvatar::RefreshAvatar() {
    const Handle<ModelData> entity = ModelDataManager::GetInstance().GetModelData(mEntityId);
    if (!entity) return false;
    InitAvatar(*entity);
    // InitAvatar does not touch the rotation, so the turn remembered for this preview is put back
    // here.
    entity->SetRotateByEuler(mCurRotate);
    return true;
}

void MyAvatar::ChangeModel(Handle<ModelData> newEntity) {
    if (!newEntity || !newEntity->GetInstanceObj())
        return BLog::LogWarning("Change avatar model failed, new modeldata have not ready!");
    // Forgets the turn of the previous model, or the next refresh would give it to the new one.
    mCurRotate = {};
    InitAvatar(*newEntity);
}

// Makes only what is missing, so after a change of model the camera and mInitCameraPos stay as the
// first model set them. Without the picture shader there is neither camera nor texture, and the
// next InitAvatar tries again.
void MyAvatar::InitCamera() {
    if (!FullAvatarMat) {
        const Ref<Shader> shader = ShaderManager::GetInstance().FindShader(kPictureShader);
        if (!shader) return;
        FullAvatarMat = MakeAsset<Material>(shader);
    }
    if (!FullAvatarCam) {
        FullAvatarCam = AddCamera("UIAvatarCamera");
        InitializeCamera(*FullAvatarCam);

        const Vector3 mount = mEntity->GetMountGameObjectPosition();
        // Falls back on the model's own position when the mount lies within 0.00001 units of the
        // origin.
        const Vector3 subject = glm::dot(mount, mount) < kAtOrigin ? mEntity->GetTransform()->GetPosition() : mount;
        mInitCameraPos = subject + kCameraOffset;
        FullAvatarCam->GetTransform().SetPosition(mInitCameraPos);
        FullAvatarCam->GetTransform().SetLocalEulerAngles(kCameraAngles);
    }
    // A paused preview goes without a texture here and gets one from SetActive(true).
    if (mActive && !mFullRenderTexture) ReCreateFullTexture();
}

Handle<Camera> MyAvatar::AddCamera(std::string name) const {
    // Hung below the atlas object, which is kept across scenes, so the camera outlives a change of
    // scene with it.
    const auto camera = GameObject::Create(std::move(name), mAtlasGameObject->GetTransform())->AddComponent<Camera>();
    camera->SetTargetTexture(mFullRenderTexture);
    // A paused preview has no texture, and a camera without one would draw to the screen.
    camera->SetEnabled(mActive);
    return camera;
}

void MyAvatar::InitializeCamera(Camera& camera) const {
    camera.clearMode = ClearMode::SolidColor;
    // With zero alpha, what the model does not cover stays transparent in the window.
    camera.backgroundColor = {0, 0, 0, 0};
    camera.cullingMask = MaskOf(CommonConst::AvatarLayer) | MaskOf(CommonConst::AttachEffectLayer);
    camera.depth = CommonConst::AvatarCameraDepth;
    camera.nearClip = kNearClip;
    camera.farClip = kFarClip;
    // Taken from the size in UI units, since the sides in pixels are rounded and capped and may
    // have a slightly different ratio.
    camera.SetAspect(static_cast<float>(mWidth) / static_cast<float>(mHeight));
    camera.orthographic = !mUse3DCamera;
    (mUse3DCamera ? camera.fieldOfView : camera.orthographicSize) = mOrthographicSize;
    camera.occlusionCulling = camera.allowHdr = camera.allowMultisampling = false;
}

void MyAvatar::SetCameraPosition(Vector3 offset) {
    if (!FullAvatarCam) return;
    // The offset counts from the first position and not from the current one, so giving the same
    // offset twice moves the camera once.
    FullAvatarCam->GetTransform().SetPosition(mInitCameraPos + offset);
    UpdateMirrorCamera();
    UpdateShadowCamera();
}

void MyAvatar::SetCameraArg(Vector3 offset, Vector3 eulerAngle, float farclip) {
    if (!FullAvatarCam) return;
    FullAvatarCam->GetTransform().SetLocalEulerAngles(eulerAngle);
    FullAvatarCam->farClip = farclip;
    // Called last, so the mirror and shadow cameras are updated when the new angles and far clip
    // are already in place.
    SetCameraPosition(offset);
}

Handle<LutMapping> MyAvatar::GetImageEffect() {
    // The first call adds the effect to the camera and later ones return the same; without a
    // camera the result is null.
    return FullAvatarCam ? FullAvatarCam->GetGameObject().GetOrAddComponent<LutMapping>() : nullptr;
}

Ref<RenderTexture> MyAvatar::CreateFullRenderTexture(RenderTextureFormat format, bool antiAliasing) const {
    // Borrowed from a pool, so the texture has to go back through ReleaseTemporary, which
    // UseTexture does when the next one takes its place.
    return RenderTexture::GetTemporary({.width = rtWidth(),
                                        .height = rtHeight(),
                                        .depthBits = CommonConst::Avatar3DCameraUse24Depth ? 24 : 16,
                                        .format = format,
                                        .samples = antiAliasing ? 2 : 1});
}

void MyAvatar::ReCreateFullTexture() {
    UseTexture(CreateFullRenderTexture(RenderTextureFormat::Rgba8, CommonConst::AvatarUseAntiAliasing));
}

void MyAvatar::ReCreateHDRFullTexture() {
    // Does nothing while the preview is paused. Resuming makes an Rgba8 texture again, so the HDR
    // one has to be asked for once more after that.
    if (!HardWareQuality::supportRenderTextureARGBHalf || !FullAvatarCam || !mActive) return;
    UseTexture(CreateFullRenderTexture(RenderTextureFormat::RgbaHalf, CommonConst::HDRAvatarUseAntiAliasing));
}

// The sprite lets go of the old texture too, since the pool's next user will draw something else into it.
void MyAvatar::UseTexture(Ref<RenderTexture> texture) {
    // No texture may still be the active target when it goes back to the pool.
    RenderTexture::SetActive({});
    // The new texture was obtained before this call, while the old one was still held, so the pool
    // cannot have given out the same one. An empty texture is allowed, and pausing and clearing
    // pass one.
    RenderTexture::ReleaseTemporary(std::exchange(mFullRenderTexture, std::move(texture)));
    for (const Handle<Camera>& camera : GetCameras()) {
        if (camera) camera->SetTargetTexture(mFullRenderTexture);
    }
    if (FullAvatarMat) FullAvatarMat->SetMainTexture(mFullRenderTexture);
    RebindSprite();
}

void MyAvatar::SetActive(bool flag) {
    // Returns when the state is unchanged, so a repeated call does not replace the texture, HDR or
    // not.
    if (std::exchange(mActive, flag) == flag) return;
    if (flag && FullAvatarCam) {
        // The texture comes before the cameras are enabled below, so they have a target from the
        // start.
        ReCreateFullTexture();
    } else {
        UseTexture({});
    }
    for (const Handle<Camera>& camera : GetCameras()) {
        if (camera) camera->SetEnabled(flag);
    }
}

void MyAvatar::DestroyCamera(Handle<Camera>& camera) {
    // The field is emptied first, so a camera that was never made, or was destroyed already, is
    // passed over.
    if (const Handle<Camera> old = std::exchange(camera, {})) DestroyImmediate(old->GetGameObject());
}

// Leaving the list must stay the last step: it may drop the last reference to this preview, and no
// member may be touched after that. A second call finds mOffTheList set and does not reach for the
// manager.
void MyAvatar::Destroy() {
    mEntity = nullptr;
    mEntityId = 0;
    Clear();
    // Once off the list it stays off, and its manager may have ended since.
    if (!std::exchange(mOffTheList, true)) mManager.RemoveFromList(*this);
}

void MyAvatar::Clear() {
    // The cameras go first, so none is left drawing when the texture is given back.
    for (Handle<Camera>* camera : {&FullAvatarCam, &mMirrorAvatarCam, &mShadowAvatarCam}) DestroyCamera(*camera);
    ReleaseSprite();
    UseTexture({});
    // The atlas is a component of the object destroyed next, so the handle is only let go.
    mAvatarAtlas = nullptr;
    // Named with its namespace, because inside the class the member Destroy hides the free
    // function.
    ferro::Destroy(std::exchange(mAtlasGameObject, {}));
    ferro::Destroy(std::exchange(FullAvatarMat, {}));
}

}  // namespace ferro
