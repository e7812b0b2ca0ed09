/*
 * Records a camera's post-processing into one command buffer, rebuilt before each cull. The
 * camera's picture is copied into a temporary texture, bloom is blurred from that copy, and a last
 * pass with lutMat writes the result back, with keywords choosing the effects it applies. OnEnable
 * makes the materials and attaches the buffer, OnPreCull clears and records it again, and
 * OnDisable takes it off the camera. The helper on the main-tagged camera is also reachable
 * through a static handle, through which other code queues renderers to be drawn after the chain.
 */
#include "fx/post/HDRHelper.h"

#include "assets/loaders/AsyncResLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// The colour table is loaded as a strip of 32 slices side by side: 32 * 32 = 1024 pixels wide and
// 32 high.
constexpr int kLutSide = 32;

// Built once at start-up, so that recording, which runs every frame, need not turn names into ids
// again.
struct Ids {
    PropertyId temp = "_temp";
    PropertyId bloomOn = "_BLOOM_ON", vignetteOn = "_VIGNETTE_ON", aberrationOn = "_CHROMATIC_ABERRATION_ON";
    PropertyId lutOn = "_LUT_ON", gammaOn = "_GAMMACORRECT_ON";
    PropertyId postExposure = "_PostExposure", bloomSettings = "_Bloom_Settings", bloomColor = "_Bloom_Color";
    PropertyId aberrationAmount = "_ChromaticAberration_Amount", spectralLut = "_ChromaticAberration_SpectralLut";
    PropertyId vignetteColor = "_Vignette_Color", vignetteMode = "_Vignette_Mode", vignetteMask = "_Vignette_Mask";
    PropertyId vignetteOpacity = "_Vignette_Opacity", vignetteCenter = "_Vignette_Center",
               vignetteSettings = "_Vignette_Settings";
};

const Ids kIds;

Ref<Material> MakeMaterial(std::string_view shader) {
    return MakeAsset<Material>(ShaderManager::GetInstance().FindShader(shader));
}

// A material can exist without a shader, since MakeMaterial wraps whatever FindShader returns;
// both have to be checked.
bool CanDraw(const Ref<Material>& material) {
    return material && material->GetShader();
}

// Three pixels, red, green and blue. Clamping keeps a sample beyond one end from wrapping round to
// the colour at the other.
Ref<Texture> MakeSpectrum() {
    const auto spectrum = MakeAsset<Texture2D>(Image{3, 1, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}});
    spectrum->SetName("Chromatic Aberration Spectrum Lookup");
    spectrum->SetWrap(TextureWrap::Clamp);
    return spectrum;
}

}  // namespace

void HDRHelper::Vignette::Describe(FieldList<Vignette>& fields) {
    fields.Field<&Vignette::center>("center")
        .Field<&Vignette::color>("color")
        .Field<&Vignette::mode>("mode")
        .Field<&Vignette::intensity>("intensity")
        .Field<&Vignette::smoothness>("smoothness")
        .Field<&Vignette::roundness>("roundness")
        .Field<&Vignette::opacity>("opacity")
        .Field<&Vignette::rounded>("rounded")
        .Field<&Vignette::mask>("mask");
}

// The two switches that AttachToCamera turns off are not listed, and the private mVignette goes by
// the name "vignette".
FERRO_DESCRIBE(HDRHelper) {
    type.Field<&HDRHelper::UseHDR>("UseHDR")
        .Field<&HDRHelper::OpenAlpha>("OpenAlpha")
        .Field<&HDRHelper::OpenBloom>("OpenBloom")
        .Field<&HDRHelper::OpenLut>("OpenLut")
        .Field<&HDRHelper::OpenLinear>("OpenLinear")
        .Field<&HDRHelper::openNanCheck>("openNanCheck")
        .Field<&HDRHelper::intensity>("intensity")
        .Field<&HDRHelper::threshold>("threshold")
        .Field<&HDRHelper::softKnee>("softKnee")
        .Field<&HDRHelper::diffusion>("diffusion")
        .Field<&HDRHelper::anamorphicRatio>("anamorphicRatio")
        .Field<&HDRHelper::bloomColor>("bloomColor")
        .Field<&HDRHelper::postExposure>("postExposure")
        .Field<&HDRHelper::ca_intensity>("ca_intensity")
        .Field<&HDRHelper::mVignette>("vignette");
}

// An accepted renderer is drawn once, because OnPreCull empties the list; it must be added again
// for the next frame. An inactive camera is refused, as the list is drained just before that
// camera culls.
bool HDRHelper::AddSceneHudRender(Handle<Renderer> renderer) {
    if (!gMainChain || !gMainChain->mCamera || !gMainChain->mCamera->IsActiveAndEnabled()) return false;
    gMainChain->SceneHudRenderList.push_back(renderer);
    return true;
}

// PackedFloat is tested first, whatever OpenAlpha says: without it the answer is Rgba8. With it,
// OpenAlpha asks for RgbaHalf and falls back to Rgba8 where the device lacks that.
RenderTextureFormat HDRHelper::GetFormat() const {
    using enum RenderTextureFormat;
    if (!UseHDR || !SystemInfo::SupportsRenderTextureFormat(PackedFloat)) return Rgba8;
    if (!OpenAlpha) return PackedFloat;
    return SystemInfo::SupportsRenderTextureFormat(RgbaHalf) ? RgbaHalf : Rgba8;
}

// The materials outlive a disable, so enabling again makes nothing new, and the table is requested
// just once, together with lutMat.
void HDRHelper::OnEnable() {
    if (!mMatCopy) mMatCopy = MakeMaterial("Hidden/PostProcessing/CopyStd");
    if (!bloomMat) bloomMat = MakeMaterial(BloomPyramid::kShader);
    if (!lutMat) {
        lutMat = MakeMaterial("B/ScreenEffect/Uber");
        // The table is stored in half floats; without them the colours stay as they are.
        if (SystemInfo::SupportsTextureFormat(TextureFormat::RgbaHalf)) {
            AsyncResLoader::LoadTextureFromBytes(lutTexBytesPath, kLutSide * kLutSide, kLutSide,
                                                 TextureFormat::RgbaHalf, "_LutTex", lutMat);
        }
    }
    AttachToCamera();
}

// Runs on enable, and again from OnPreCull for as long as no camera has been found. Of several
// helpers on main-tagged cameras, the last to attach becomes gMainChain.
void HDRHelper::AttachToCamera() {
    OpenChromaticAberration = OpenVignette = false;
    mCamera = GetComponent<Camera>();
    if (!mCamera) return;
    mCamera->AddCommandBuffer(mCMB);
    if (GetGameObject().GetTag() == Camera::kMainTag) gMainChain = this;
}

void HDRHelper::OnDisable() {
    if (mCamera) mCamera->RemoveCommandBuffer(mCMB);
    // Another helper may have taken over as the main chain in the meantime, and its handle must
    // survive this one's disable.
    if (gMainChain.Get() == this) gMainChain = {};
    SceneHudRenderList.clear();
}

void HDRHelper::OnPreCull() {
    if (!mCamera) AttachToCamera();
    // The buffer stays attached to the camera between frames, so without this the commands of
    // earlier frames would pile up and run again.
    mCMB->Clear();
    // The chain needs both: mMatCopy for its first pass and lutMat for its last. The queued
    // renderers below are drawn even when it is left out.
    if (CanDraw(mMatCopy) && CanDraw(lutMat)) RecordChain();
    if (!lutMat && (OpenBloom || OpenVignette || OpenChromaticAberration)) BLog::LogWarning("LUT mat empty.");
    for (const Handle<Renderer> renderer : SceneHudRenderList) {
        // The list holds handles, so a renderer destroyed since it was queued is skipped.
        if (renderer) mCMB->DrawRenderer(renderer, renderer->GetSharedMaterial());
    }
    SceneHudRenderList.clear();
}

void HDRHelper::RecordChain() {
    const RenderTextureDescription picture{
        .width = mCamera->GetPixelWidth(), .height = mCamera->GetPixelHeight(), .format = GetFormat()};
    mCMB->GetTemporary(kIds.temp, picture);
    // The last pass writes to the camera's target and so reads from this copy. The copy shader's
    // pass 1 is used when openNanCheck is set, pass 0 otherwise.
    mCMB->Blit(CameraTarget(), kIds.temp, mMatCopy, openNanCheck ? 1 : 0);

    if (OpenChromaticAberration) SetChromaticAberration();
    if (OpenVignette) SetVignette();
    // RecordBloom is called only when OpenBloom is set, and its answer decides the keyword, so a
    // missing bloom shader turns the effect off in the last pass. It reads the temporary texture
    // and must follow the copy.
    lutMat->SetKeyword(kIds.bloomOn, OpenBloom && RecordBloom(kIds.temp, picture));
    lutMat->SetKeyword(kIds.aberrationOn, OpenChromaticAberration);
    lutMat->SetKeyword(kIds.vignetteOn, OpenVignette);
    lutMat->SetKeyword(kIds.lutOn, OpenLut);
    lutMat->SetKeyword(kIds.gammaOn, OpenLinear);
    // Turns stops into a factor: 0 gives 1, 1 gives 2 and -1 gives 0.5.
    lutMat->SetFloat(kIds.postExposure, std::exp2(postExposure));
    mCMB->Blit(kIds.temp, CameraTarget(), lutMat, 0);
}

void HDRHelper::SetChromaticAberration() {
    if (!ca_spectralLut) ca_spectralLut = MakeSpectrum();
    // Scaled down to a small amount: a ca_intensity of 1 sends 0.05.
    lutMat->SetFloat(kIds.aberrationAmount, ca_intensity * 0.05f);
    lutMat->SetTexture(kIds.spectralLut, ca_spectralLut);
}

bool HDRHelper::RecordBloom(PropertyId source, const RenderTextureDescription& picture) {
    if (!CanDraw(bloomMat)) {
        BLog::LogWarning("Bloom mat empty.");
        return false;
    }
    const BloomPyramid pyramid(*this, picture.width, picture.height);
    pyramid.Record(*mCMB, bloomMat, source, picture.format);
    // The last pass needs the pyramid's own scale and level count beside the strength. GetStrength
    // gives 0 for an intensity of 0, about 0.072 for 1 and 1 for 10.
    lutMat->SetVector(kIds.bloomSettings, {pyramid.sampleScale, GetStrength(), 0, pyramid.levels});
    lutMat->SetColor(kIds.bloomColor, bloomColor);
    return true;
}

void HDRHelper::SetVignette() {
    lutMat->SetColor(kIds.vignetteColor, mVignette.color);
    lutMat->SetFloat(kIds.vignetteMode, mVignette.mode == VignetteMode::Masked ? 1 : 0);
    if (mVignette.mask) lutMat->SetTexture(kIds.vignetteMask, mVignette.mask);
    lutMat->SetFloat(kIds.vignetteOpacity, Clamp01(mVignette.opacity));
    lutMat->SetVector(kIds.vignetteCenter, {mVignette.center, 0, 0});
    // The defaults of 0.2 and 0.6 are sent as 0.6 and 3; roundness goes unscaled, and the flag as
    // 1 or 0.
    lutMat->SetVector(kIds.vignetteSettings, {mVignette.intensity * 3, mVignette.smoothness * 5, mVignette.roundness,
                                              mVignette.rounded ? 1 : 0});
}

}  // namespace ferro
