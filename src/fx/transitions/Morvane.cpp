/*
 * Covers a change of scene with a picture of the last frame, drawn on a quad that fills the view
 * of its own camera. Each Transition call packs its settings into a delegate;
 * transitionWithDelegate builds the quad, lets the delegate set up the material and starts the
 * routine that takes the picture and emits onScreenObscured. SetProgress then forwards each step
 * to the delegate, and cleanup ends the run. Effects have to be added before the transition that
 * names them starts, because its Init looks them up.
 */
#include "fx/transitions/Morvane.h"

#include <cfloat>

#include "core/BLog.h"
#include "fx/transitions/Transitions.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

constexpr int _morvaneLayer = 31;
constexpr Vector3 kFarAway(99999);
// Shared by the quad and the camera's orthographic size; if the two differed, the picture would be
// cropped or leave a border.
constexpr float kHalfHeight = 5;

struct Events {
    Signal<> obscured, complete;
};

// Sized for the screen at the time of the call: 1920 by 1080 gives a half width of 5 * 1920 / 1080
// = 8.89, and the uv corner (0, 1) lands at (-8.89, 5).
Ref<Mesh> generateQuadMesh() {
    const float halfWidth =
        kHalfHeight * static_cast<float>(Screen::GetWidth()) / static_cast<float>(Screen::GetHeight());
    MeshData quad{.uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, .subMeshes = {{0, 1, 2, 3, 2, 1}}};
    for (const Vector2& corner : quad.uv)
        quad.positions.emplace_back((corner * 2.f - 1.f) * Vector2(halfWidth, kHalfHeight), 0);
    return MakeAsset<Mesh>(std::move(quad));
}

Ref<Texture> getScreenshotTexture() {
    // A failed capture must not throw into setupCameraAndTexture, which would then end before it
    // emits onScreenObscured.
    try {
        const auto picture = MakeAsset<Texture2D>(Screen::Capture());
        picture->SetWrap(TextureWrap::Clamp);
        picture->MakeUnreadable();
        return picture;
    } catch (const std::exception& failure) {
        BLog::LogError("[ULTRA-ERR] {0}\n{1}", failure.what(), EngineLog::CaptureStackTrace());
        return {};
    }
}

}  // namespace

FERRO_DESCRIBE(Morvane) {}

// mInstance also holds a host that cleanup has deactivated, so that one is used again, while the
// search over the roots accepts only an active and enabled one.
Morvane& Morvane::GetInstance() {
    for (const GameObject* root : Scene::GetRoots()) {
        if (mInstance) break;
        const Handle<Morvane> placed = root->GetComponentInChildren<Morvane>();
        if (placed && placed->IsActiveAndEnabled()) mInstance = placed;
    }
    if (!mInstance) {
        mInstance = GameObject::Create("Morvane")->AddComponent<Morvane>();
        mInstance->GetGameObject().SetLayer(_morvaneLayer);
        mInstance->GetGameObject().KeepAcrossScenes();
        mInstance->GetTransform().SetPosition(kFarAway);
    }
    return *mInstance;
}

Signal<>& Morvane::onScreenObscured() {
    return Immortal<Events>().obscured;
}

Signal<>& Morvane::onTransitionComplete() {
    return Immortal<Events>().complete;
}

void Morvane::TransitionMaskFX(std::string shader, std::string mask_path, std::string fx_path) {
    transitionWithDelegate(MakeTransition(MaskTransition{std::move(shader), std::move(mask_path), std::move(fx_path)}));
}

void Morvane::TransitionRimMaskFX(std::string shader, std::string mask_path, std::string fx_path, float brightness,
                                  float transparent_start_point) {
    transitionWithDelegate(MakeTransition(MaskTransition{.shader_name = std::move(shader),
                                                         .mask_name = std::move(mask_path),
                                                         .effect_name = std::move(fx_path),
                                                         .colorA = Color32{255, 36, 0, 255}.ToColor(),
                                                         .colorB = Color32{255, 243, 146, 0}.ToColor(),
                                                         .brightness = brightness,
                                                         .transparentStartPoint = transparent_start_point}));
}

void Morvane::TransitionMaskFXNotEffect(std::string shader, std::string mask_path) {
    TransitionMaskFX(std::move(shader), std::move(mask_path), "");
}

void Morvane::TransitionRippleFX(std::string shader, float speed, float amplitude) {
    transitionWithDelegate(MakeTransition(RippleTransition{std::move(shader), speed, amplitude}));
}

void Morvane::TransitionWindFX(std::string shader, float size, float height, int verticalOrHorizontal,
                               std::string fx_path, float begin, float end) {
    transitionWithDelegate(MakeTransition(
        WindTransition{std::move(shader), size, height, verticalOrHorizontal, std::move(fx_path), begin, end}));
}

void Morvane::TransitionWaterWave(std::string shader, float distanceFactor, float timeFactor, float totalFactor,
                                  float waveWidth) {
    transitionWithDelegate(
        MakeTransition(WaterWaveTransition{std::move(shader), distanceFactor, timeFactor, totalFactor, waveWidth}));
}

void Morvane::transitionWithDelegate(std::unique_ptr<MorvaneDelegate> transition) {
    GetGameObject().SetActive(true);
    _morvaneDelegate = std::move(transition);
    // A transition that is replaced stays on the screen until the new picture has been taken.
    material = material ? material : MakeAsset<Material>();
    MeshRenderer::AddTo(GetGameObject(), generateQuadMesh(), material);
    // Writes to the material through GetMaterial, so the material has to exist by now.
    _morvaneDelegate->Init(*this);
    // A capture still waiting for the replaced transition would emit onScreenObscured a second
    // time.
    StopAllRoutines();
    StartRoutine(setupCameraAndTexture());
}

Routine Morvane::setupCameraAndTexture() {
    co_await EndOfFrame();
    material->SetMainTexture(getScreenshotTexture());
    if (!morvaneCamera) CreateCamera();
    // Comes after the picture is set, or the quad would show without it. The signal comes last, so
    // that listeners change the scene only once it is covered.
    morvaneCamera->SetEnabled(true);
    onScreenObscured().Emit();
}

void Morvane::CreateCamera() {
    morvaneCamera = GameObject::Create("morvaneCamera", GetTransform())->AddComponent<Camera>();
    morvaneCamera->GetTransform().SetLocalPosition({0, 0, -5});
    morvaneCamera->orthographic = true;
    morvaneCamera->orthographicSize = kHalfHeight;
    morvaneCamera->nearClip = -0.1f;
    morvaneCamera->farClip = 10;
    // Draws after the other cameras, and clears nothing, so that the scene shows through where the
    // shader makes the picture transparent.
    morvaneCamera->depth = FLT_MAX;
    morvaneCamera->clearMode = ClearMode::Nothing;
    morvaneCamera->allowHdr = morvaneCamera->allowMultisampling = false;
}

// Does nothing before a start or after cleanup, and passes the value on unclamped.
void Morvane::SetProgress(float progress) {
    if (_morvaneDelegate) _morvaneDelegate->onScreenObscured(*this, progress);
}

void Morvane::cleanup() {
    if (!mInstance) return;
    onTransitionComplete().Emit();
    // A listener may have destroyed the host.
    if (!mInstance) return;
    Morvane& host = *mInstance;
    host._morvaneDelegate.reset();
    // A transition that ends in the frame that started it takes no picture.
    host.StopAllRoutines();
    // A host without a material has started no transition since the last cleanup, so a second
    // cleanup in a row destroys it even when hosts are kept. The handle is emptied first, so that
    // GetInstance does not return a host that is being destroyed.
    if (!keepMorvaneInstance || !host.material) return Destroy(std::exchange(mInstance, {})->GetGameObject());

    host.material = {};
    // The renderer refers to the material and through it to the screen-sized picture, so it has to
    // let go as well.
    MeshRenderer::AddTo(host.GetGameObject(), {}, {});
    host.GetGameObject().SetActive(false);
    if (host.morvaneCamera) host.morvaneCamera->SetEnabled(false);
}

void Morvane::AddEffect(const std::string& effect_name) {
    Handle<SceneFx>& effect = TransitionEffectList[effect_name];
    if (effect) return;
    SceneFxBuildInfo info;
    info.Reset();
    info.fxName = effect_name;
    effect = CSceneFxManager::GetInstance().CreateSceneFx();
    effect->Create(info);
    if (const Handle<GameObject> object = effect->GetGameobject()) object->GetTransform().SetParent(GetTransform());
    effect->SetLocalPosition({});
    effect->SetHideObject(true);
}

Handle<SceneFx> Morvane::GetEffect(std::string_view effect_name) {
    const auto found = TransitionEffectList.find(effect_name);
    if (found == TransitionEffectList.end() || !found->second) return {};
    // With the view's half height at 5, y = -10 puts the effect's origin below the picture at
    // first.
    found->second->SetLocalPosition({10, -10, 0});
    found->second->SetHideObject(false);
    return found->second;
}

}  // namespace ferro
