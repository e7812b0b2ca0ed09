#pragma once

#include "models/ModelData.h"
#include "platform/engine/render/Camera.h"

namespace ferro {

class AvatarManager;
class LutMapping;
class UIAtlas;
class UIEventListener;
class UISprite;

/// One model, filmed by a camera of its own and shown on a sprite:
///
///     const auto avatar = AvatarManager::GetInstance().CreateAvatar(model, 300, 400, 0.5f, false);
///     avatar->SetUiSprite(sprite, true);
///     avatar->CreateAvatarPreview(sprite);
///
/// The model stays its owner's, who may destroy it at any time; it is never moved back. After Destroy the members show
/// nothing any more. Main thread only.
class MyAvatar : public std::enable_shared_from_this<MyAvatar> {
public:
    /// See AvatarManager::CreateAvatar.
    MyAvatar(AvatarManager& manager, ModelData& entity, Vector3 pos, int width, int height, float orsize,
             bool use3DCamera, float scale);
    MyAvatar(const MyAvatar&) = delete;

    int positionIndex = 0;

    // Model, camera and texture: MyAvatar.cpp.

    void Destroy();
    /// For a model whose object has been replaced, or that has got new parts hung on it. False when it is gone.
    bool RefreshAvatar();
    /// The old model stays on the spot, and in the picture, until its owner takes it away.
    void ChangeModel(Handle<ModelData> newEntity);
    /// A paused preview has no texture, and its sprite shows nothing. It resumes with 8 bits a channel.
    void SetActive(bool flag);
    /// Where the device has half-float textures.
    void ReCreateHDRFullTexture();

    Handle<Camera> GetAvatarCamera() const { return FullAvatarCam; }
    /// From where the camera began.
    void SetCameraPosition(Vector3 offset);
    void SetCameraArg(Vector3 offset, Vector3 eulerAngle, float farclip);
    /// The camera's bloom, which the first call adds.
    Handle<LutMapping> GetImageEffect();

    // The sprite: MyAvatarSprite.cpp.

    /// Sizes the sprite and lets it take touches. With `isDrag` they turn the model.
    Handle<UIAtlas> SetUiSprite(Handle<UISprite> uiSprite, bool isDrag);
    void CreateAvatarPreview(Handle<UISprite> uiSprite);
    void SetBoxColliderInfo(Vector3 center, Vector3 size);
    Handle<UIEventListener> GetEventListener() const { return mEventListener; }

    /// These three each choose the picture's shader, so the last call counts. The borders are shares of the picture.
    void OpenBorderTransparent(bool open, float top, float down, float left, float right);
    void OpenTextureMask(bool open, Ref<Texture> texture);
    void ShowSingleColor(bool value);

    // The floor: MyAvatarFloor.cpp. Fading, opacity, light and colour are global, so all previews show those set last.

    /// The mirror lies `mirrorPlaneOffset` above the spot, and with `openClip` shows nothing that is below it. With
    /// `fadeout` it leaves out the model's effects, and fades from `mirrorAlpha` to nothing over `fadeLength`.
    /// An open mirror takes new settings only with `alwaysUpdate`. `useWorldPosForFade` changes nothing.
    void SetOpenMirror(bool open, float mirrorPlaneOffset, bool openClip, bool fadeout, bool useWorldPosForFade,
                       float fadeLength, float mirrorAlpha, bool alwaysUpdate = false);
    /// The shadow fades away from each object's origin, or with `useWorldPosForFallOff` from the spot. An open shadow
    /// keeps its settings.
    void SetOpenShadow(bool open, Color shadowColor, Vector4 lightDir, float shadowFallOff,
                       std::optional<bool> useWorldPosForFallOff = {});

private:
    static constexpr std::string_view kPictureShader = "B/UI/UIHeadMask";

    static LayerMask MaskOf(int layer);
    static void DestroyCamera(Handle<Camera>& camera);

    Handle<GameObject> GetFilmedObject() const { return mEntity ? mEntity->GetInstanceObj() : nullptr; }
    std::array<Handle<Camera>, 3> GetCameras() const { return {FullAvatarCam, mMirrorAvatarCam, mShadowAvatarCam}; }
    int rtWidth() const;
    int rtHeight() const;

    void InitAvatar(ModelData& entity);
    void InitCamera();
    void InitializeCamera(Camera& camera) const;
    Handle<Camera> AddCamera(std::string name) const;
    Ref<RenderTexture> CreateFullRenderTexture(RenderTextureFormat format, bool antiAliasing) const;
    void ReCreateFullTexture();
    /// Gives the old one back.
    void UseTexture(Ref<RenderTexture> texture);
    void Clear();

    void SetChildBoxCllider(bool isDrag);
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void RecordRotation();
    void SetPictureShader(std::string_view name);
    void RebindSprite();
    void ReleaseSprite();

    static void ResetEffectLayer(const Transform& parent);
    Handle<Camera> CreateEffectCamera(std::string name, float depthOffset) const;
    void CreateMirrorCamera();
    void CreateShadowCamera(Color shadowColor, Vector4 lightDir, float shadowFallOff, bool useWorldPosForFallOff);
    void UpdateMirrorCamera();
    void UpdateShadowCamera();
    void ReSetCameraClearFlag();

    AvatarManager& mManager;
    Handle<ModelData> mEntity;
    int mEntityId = 0;
    Vector3 mObjPos;     ///< The spot.
    Vector3 mCurRotate;  ///< The angles in the world of the model or its mount, as last seen.

    int mWidth;
    int mHeight;
    float mScale;
    float mOrthographicSize;
    bool mUse3DCamera;
    bool mActive = true;
    bool mOffTheList = false;
    Vector3 mInitCameraPos;
    Handle<GameObject> mAtlasGameObject;  ///< The cameras hang from it.
    Handle<Camera> FullAvatarCam;
    Ref<RenderTexture> mFullRenderTexture;
    Ref<Material> FullAvatarMat;

    Handle<UIAtlas> mAvatarAtlas;
    Handle<UISprite> mUISprite;
    Handle<UIEventListener> mEventListener;
    bool mCanRotate = false;
    bool mShowSingleColor = false;

    bool mOpenMirror = false;
    bool mMirrorOpenClip = false;
    bool mMirrorFadeOut = false;
    float mMirrorPlaneOffset = 0;
    bool mOpenShadow = false;
    Handle<Camera> mMirrorAvatarCam;
    Handle<Camera> mShadowAvatarCam;
};

}  // namespace ferro
