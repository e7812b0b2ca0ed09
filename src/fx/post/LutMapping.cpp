/*
 * Records bloom for one camera: the picture is copied to a temporary texture, BloomPyramid blurs
 * its bright parts, and a last pass with the bloom material writes the result back to the camera.
 * The materials are made and the command buffer attached on creation, and the buffer is recorded
 * again before each cull. It stays attached until the component is destroyed.
 */
#include "fx/post/LutMapping.h"

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr int kCompositePass = 3;

}  // namespace

FERRO_DESCRIBE(LutMapping) {
    type.Field<&LutMapping::openBloom>("openBloom")
        .Field<&LutMapping::intensity>("intensity")
        .Field<&LutMapping::threshold>("threshold")
        .Field<&LutMapping::softKnee>("softKnee")
        .Field<&LutMapping::diffusion>("diffusion")
        .Field<&LutMapping::anamorphicRatio>("anamorphicRatio")
        .Field<&LutMapping::doHdr>("doHdr");
}

void LutMapping::OnCreate() {
    bloomMat = MakeAsset<Material>(ShaderManager::GetInstance().FindShader(BloomPyramid::kShader));
    copyMat = MakeAsset<Material>(ShaderManager::GetInstance().FindShader("B/ScreenEffect/BlitCopy"));
    AddCommandBuffer();
}

// The early return keeps the buffer from being added twice to the same camera.
void LutMapping::AddCommandBuffer() {
    if (m_Camera) return;
    m_Camera = GetComponent<Camera>();
    if (m_Camera) m_Camera->AddCommandBuffer(m_LegacyCmdBuffer);
}

void LutMapping::OnPreCull() {
    static const PropertyId Temp1Id = "_temp1", IntensitId = "_Intensity";
    CommandBuffer& buffer = *m_LegacyCmdBuffer;
    // Clearing comes before the checks, so that switching openBloom off leaves an empty buffer and
    // an untouched picture.
    buffer.Clear();
    if (!m_Camera || !openBloom || !bloomMat->GetShader() || !copyMat->GetShader()) return;

    const bool hasHalfFloats = SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RgbaHalf);
    const RenderTextureFormat bright = hasHalfFloats ? RenderTextureFormat::RgbaHalf : RenderTextureFormat::Rgba8;
    const RenderTextureDescription picture{
        .width = m_Camera->GetPixelWidth(), .height = m_Camera->GetPixelHeight(), .format = bright};
    buffer.GetTemporary(Temp1Id, picture);
    buffer.Blit(CameraTarget(), Temp1Id, copyMat, 0);
    // The copy is in half floats wherever the device has them; doHdr decides the format of the
    // blur alone. The blur must be recorded before the last Blit, because it leaves its result as
    // the global "_BloomTex".
    BloomPyramid(*this, picture.width, picture.height)
        .Record(buffer, bloomMat, Temp1Id, doHdr ? bright : RenderTextureFormat::Rgba8);
    bloomMat->SetFloat(IntensitId, GetStrength());
    buffer.Blit(Temp1Id, CameraTarget(), bloomMat, kCompositePass);
}

// The buffer is still attached to the camera while the component is disabled, and would go on
// running if it kept its commands.
void LutMapping::OnDisable() {
    m_LegacyCmdBuffer->Clear();
}

void LutMapping::OnDestroy() {
    if (m_Camera) m_Camera->RemoveCommandBuffer(m_LegacyCmdBuffer);
}

}  // namespace ferro
