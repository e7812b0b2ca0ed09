/*
 * Gives a preview up to two extra cameras, one for the model's reflection in the floor and one for
 * its flat shadow, both drawing into the preview's own texture. SetOpenMirror and SetOpenShadow
 * drop the old camera, make a new one as a copy of FullAvatarCam and end in ReSetCameraClearFlag,
 * which settles who wipes the texture. UpdateMirrorCamera and UpdateShadowCamera bring the extra
 * cameras back in step with FullAvatarCam.
 */
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "fx/reflection/MirrorMath.h"
#include "models/preview/MyAvatar.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

/// A mirror reverses the winding of triangles, so their sides are swapped while the camera beside this draws.
class AvatarReflectionCamHelper final : public FerroBehaviour {
    FERRO_OBJECT(AvatarReflectionCamHelper, FerroBehaviour);

private:
    // The state is read anew before each draw, so OnPostRender puts back whatever was set before
    // instead of assuming false.
    void OnPreCull() override {
        oldCulling = Graphics::InvertCulling;
        // A camera whose texture a script has destroyed never gets to OnPostRender.
        if (Camera::GetCurrent()->GetTargetTexture()) Graphics::InvertCulling = true;
    }
    void OnPostRender() override { Graphics::InvertCulling = oldCulling; }

    bool oldCulling = false;
};

FERRO_DESCRIBE(AvatarReflectionCamHelper) {}

namespace {

// From the depth of the preview's own camera: the shadow is drawn first, the mirror over it and the model last.
constexpr float kShadowDepthOffset = -2;
// With the preview's camera at depth 5, the shadow draws at 3 and the mirror at 4.
constexpr float kMirrorDepthOffset = -1;
constexpr float kNoDirection = 1e-5f;

// Without the shader the failure is logged and the camera stays, drawing with the materials' own
// shaders.
void DrawWith(Camera& camera, std::string_view shaderName, std::string_view failure) {
    const Ref<Shader> shader = ShaderManager::GetInstance().FindShader(shaderName);
    shader ? camera.SetReplacementShader(shader) : BLog::LogWarningOrError(failure);
}

}  // namespace

Handle<Camera> MyAvatar::CreateEffectCamera(std::string name, float depthOffset) const {
    const Handle<Camera> camera = AddCamera(std::move(name));
    // The copy has to come first, as it would overwrite the settings below. It also brings the
    // depth from which the offset counts.
    camera->CopyFrom(*FullAvatarCam);
    camera->SetTargetTexture(mFullRenderTexture);
    camera->allowHdr = camera->allowMultisampling = false;
    camera->depth += depthOffset;
    return camera;
}

// The camera that draws first has to wipe the texture, and later ones must keep its colour. A
// mirror drawn after a shadow clears nothing; the model's camera then clears depth alone, so the
// floor stays in the picture but cannot hide the model. This has to run after an extra camera
// comes or goes, or the texture would be wiped halfway or not at all.
void MyAvatar::ReSetCameraClearFlag() {
    if (mShadowAvatarCam) mShadowAvatarCam->clearMode = ClearMode::SolidColor;
    if (mMirrorAvatarCam) mMirrorAvatarCam->clearMode = mShadowAvatarCam ? ClearMode::Nothing : ClearMode::SolidColor;
    if (FullAvatarCam)
        FullAvatarCam->clearMode = mShadowAvatarCam || mMirrorAvatarCam ? ClearMode::DepthOnly : ClearMode::SolidColor;
}

void MyAvatar::SetOpenMirror(bool open, float mirrorPlaneOffset, bool openClip, bool fadeout,
                             bool /*useWorldPosForFade*/, float fadeLength, float mirrorAlpha, bool alwaysUpdate) {
    // The flag takes the new value even when the call ends here.
    if (std::exchange(mOpenMirror, open) == open && !alwaysUpdate) return;
    DestroyCamera(mMirrorAvatarCam);
    if (open) {
        mMirrorPlaneOffset = mirrorPlaneOffset;
        mMirrorOpenClip = openClip;
        mMirrorFadeOut = fadeout;
        // Written this way round, the test catches NaN as well as zero and negative lengths.
        if (!(fadeLength > 0)) {
            BLog::LogWarning(
                "fadeHeight can't be small or equal zero, it recommend set the value equals the model height !");
            fadeLength = 1;
        }
        // A height in the world: a spot at y 2 with a fade length of 1.5 gives 3.5.
        Shader::Globals().SetFloat("_WorldPosMirrorFadeHeight", fadeLength + mObjPos.y);
        Shader::Globals().SetFloat("_WorldPosMirrorFadeLength", fadeLength);
        Shader::Globals().SetFloat("_MirrorAlpha", mirrorAlpha);
        // CreateMirrorCamera reads mMirrorFadeOut, and UpdateMirrorCamera the offset and the clip
        // flag, so those are stored before.
        CreateMirrorCamera();
        UpdateMirrorCamera();
    }
    ReSetCameraClearFlag();
}

void MyAvatar::CreateMirrorCamera() {
    if (!FullAvatarCam) return;
    mMirrorAvatarCam = CreateEffectCamera("mirrorAvatarCamera", kMirrorDepthOffset);
    if (!mMirrorFadeOut) {
        mMirrorAvatarCam->GetGameObject().AddComponent<AvatarReflectionCamHelper>();
        return;
    }
    // Effects must leave the avatar layer here, because the mask below lets the mirror see that
    // layer alone. Parts hung on the model later are not moved by this call.
    if (const Handle<GameObject> object = GetFilmedObject()) ResetEffectLayer(object->GetTransform());
    mMirrorAvatarCam->cullingMask = MaskOf(CommonConst::AvatarLayer);
    DrawWith(*mMirrorAvatarCam, "B/ModelEffect/ReflectionModelWorldPos",
             "CreateMirrorCamera ReflectionModel shader is null!");
}

void MyAvatar::ResetEffectLayer(const Transform& parent) {
    for (const Transform* child : parent.GetChildren()) {
        // The name is lowered first, so "Effect/Glow" matches and "effect_glow" does not. A match
        // takes its whole subtree along, so the search goes deeper only where there is none.
        if (ToLower(child->GetName()).find("effect/") != std::string::npos) {
            child->GetGameObject().SetLayerWithChildren(CommonConst::AttachEffectLayer);
        } else {
            ResetEffectLayer(*child);
        }
    }
}

void MyAvatar::UpdateMirrorCamera() {
    if (!mMirrorAvatarCam || !FullAvatarCam) return;
    const Vector4 plane = MakePlane(mObjPos, kUp, mMirrorPlaneOffset);
    const Matrix4x4 reflection = CalculateReflectionMatrix(plane);
    // Points are reflected first and then seen from the preview's camera, so the mirror camera
    // films the model as if upside down below the plane.
    const Matrix4x4 view = FullAvatarCam->GetWorldToCamera() * reflection;
    mMirrorAvatarCam->SetWorldToCamera(view);
    // The oblique projection makes the mirror plane the near plane, which cuts off what lies
    // behind it.
    if (mMirrorOpenClip) {
        mMirrorAvatarCam->SetProjection(
            CalculateObliqueMatrix(FullAvatarCam->GetProjection(), CameraSpacePlane(view, plane)));
    }

    const Transform& source = FullAvatarCam->GetTransform();
    const Vector3 angles = source.GetEulerAngles();
    // With the plane at y 0.1, a camera at y 1.2 goes to 0.1 - (1.2 - 0.1) = -1.0. Its pitch is
    // set to zero and the other two angles are kept.
    mMirrorAvatarCam->GetTransform().SetPosition(MultiplyPoint(reflection, source.GetPosition()));
    mMirrorAvatarCam->GetTransform().SetEulerAngles({0, angles.y, angles.z});
}

void MyAvatar::SetOpenShadow(bool open, Color shadowColor, Vector4 lightDir, float shadowFallOff,
                             std::optional<bool> useWorldPosForFallOff) {
    // To give an open shadow new settings, close it and open it again.
    if (std::exchange(mOpenShadow, open) == open) return;
    DestroyCamera(mShadowAvatarCam);
    if (open) CreateShadowCamera(shadowColor, lightDir, shadowFallOff, useWorldPosForFallOff.value_or(false));
    ReSetCameraClearFlag();
}

void MyAvatar::CreateShadowCamera(Color shadowColor, Vector4 lightDir, float shadowFallOff,
                                  bool useWorldPosForFallOff) {
    if (!FullAvatarCam) return;
    mShadowAvatarCam = CreateEffectCamera("shadowAvatarCamera", kShadowDepthOffset);
    mShadowAvatarCam->cullingMask = MaskOf(CommonConst::AvatarLayer);

    const Handle<GameObject> object = GetFilmedObject();
    const float length = glm::length(lightDir);
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat("_AvatarShadowOffsetY", object ? object->GetTransform().GetPosition().y : mObjPos.y);
    globals.SetColor("_UIShadowColor", shadowColor);
    // A direction of (0, -3, 4, 0) has length 5 and becomes (0, -0.6, 0.8, 0). One that is almost
    // zero is passed as zero, since dividing by its length could give infinities or NaN.
    globals.SetVector("_UIShadowLightDirection", length > kNoDirection ? lightDir / length : Vector4(0));
    globals.SetFloat("_UIShadowFallOff", shadowFallOff);
    if (useWorldPosForFallOff) globals.SetVector("_AvtarZeroPosInWorldSpace", {mObjPos, 0});
    DrawWith(*mShadowAvatarCam,
             useWorldPosForFallOff ? "B/ModelEffect/PlaneShadowUseFixWorldPos" : "B/ModelEffect/planarShadow",
             "CreateShadowCamera: avatar shadow shader is null !");
}

void MyAvatar::UpdateShadowCamera() {
    if (!mShadowAvatarCam) return;
    mShadowAvatarCam->GetTransform().SetPosition(FullAvatarCam->GetTransform().GetPosition());
    mShadowAvatarCam->GetTransform().SetLocalRotation(FullAvatarCam->GetTransform().GetLocalRotation());
    mShadowAvatarCam->farClip = FullAvatarCam->farClip;
}

}  // namespace ferro
