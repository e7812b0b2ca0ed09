/*
 * Finds out by drawing what the device can do with vertex textures and stencils. Both probes hand
 * a test material to DrawPlanes, which renders into a small texture and returns its pixels, and
 * store a verdict worked out from them. RunOnce starts a probe at most once and turns exceptions
 * into a warning. The verdicts are optionals, so the getters can tell an unfinished probe from a
 * negative one and answer with a default.
 */
#include "fx/quality/GpuProbes.h"

#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// The side of both the render target and the test texture, so a picture has 64 pixels.
constexpr int kSide = 8;
constexpr Vector3 kPlace(-1000);
constexpr float kPlaneSide = 24;
constexpr float kPlaneSpacing = 2;

struct VertexTextureSupport {
    bool canRead;
    bool readsHalfFloats;
};

std::optional<VertexTextureSupport> gVertexTextureSupport;
std::optional<bool> gStencilSupport;

// Looks straight down on planes that lie below each other and fill the view. Throws when nothing can be drawn.
std::vector<Color> DrawPlanes(const char* objectName, std::initializer_list<const char*> planeNames,
                              const Ref<Material>& material) {
    // Falls back to layer 0 when the named layer does not exist, since a negative number could not
    // be used as a layer or in the mask below.
    const int layer = std::max(Layers::Find("Shadow_Only"), 0);
    const Handle<GameObject> root = GameObject::Create(objectName);
    Vector3 position = kPlace;
    // The first plane lies at y = -1000 and a second at -1002. The camera at -995 is thus 5 and 7
    // units away, well within its far clip of 30. At 7 units its 10 degrees span about 1.2 units,
    // so planes with a side of 24 fill the picture.
    for (const char* name : planeNames) {
        const Handle<GameObject> plane = GameObject::Create(name, root->GetTransform());
        plane->SetLayer(layer);
        plane->GetTransform().SetLocalPose(position, FromEuler({90, 0, 0}), Vector3(kPlaneSide));
        MeshRenderer::AddTo(*plane, Mesh::CreateQuad(), material);
        position.y -= kPlaneSpacing;
    }

    const Handle<Camera> camera = GameObject::Create("Camera", root->GetTransform())->AddComponent<Camera>();
    // Disabled, the camera stays out of the normal frame and draws just once, through Render.
    camera->SetEnabled(false);
    camera->GetTransform().SetLocalPose(kPlace + kUp * 5.f, FromEuler({90, 0, 0}), Vector3(1));
    camera->fieldOfView = 10;
    camera->farClip = 30;
    camera->cullingMask = Layers::MaskOf(layer);
    camera->allowHdr = camera->allowMultisampling = false;
    const auto target =
        MakeAsset<RenderTexture>(RenderTextureDescription{.width = kSide, .height = kSide, .depthBits = 32});
    camera->SetTargetTexture(target);
    camera->Render();
    // The objects go at once rather than at the end of the frame, and before the throw below, so a
    // failure leaves none behind. The target has its own reference and can still be read.
    DestroyImmediate(root);

    std::vector<Color> pixels = target->ReadColors({0, 0, kSide, kSide});
    if (pixels.empty()) throw std::runtime_error("the picture cannot be read");
    return pixels;
}

void ProbeVertexTextures() {
    constexpr const char* kShader = "B/Util/CheckSupportVertTex2DLod";
    const auto material = MakeAsset<Material>(ShaderManager::GetInstance().FindShader(kShader));
    // Returning here leaves the verdict empty, so the getters keep warning and answering false.
    if (!material->GetShader())
        return BLog::LogWarningOrError("Can't find shader {0}, so vertex textures count as unsupported", kShader);
    const auto texture = MakeAsset<Texture2D>(kSide, kSide, TextureFormat::RgbaHalf);
    // 257 is more than 8 bits can count to, while a half float holds it exactly.
    texture->Fill({257, 0, 0, 1});
    texture->Apply();
    material->SetMainTexture(texture);

    // The index is 4 * 8 + 4 = 36, the pixel in row 4 and column 4, away from the edges.
    const Color centre =
        DrawPlanes("CheckSupportVertTex2DLodObject", {"TestPlaneA"}, material)[kSide / 2 * kSide + kSide / 2];
    // Full red sets both answers. Full blue without red means that the texture was read but the
    // half floats did not arrive whole.
    gVertexTextureSupport = {.canRead = centre.r == 1 || centre.b == 1,
                             .readsHalfFloats = centre.r == 1 || centre.b != 1};
    BLog::Log("finish check Vertex shader support : {0}", gVertexTextureSupport->canRead);
}

void ProbeStencil() {
    constexpr float stencilBaseValue = 0.05f;
    const auto material = MakeAsset<Material>(ShaderManager::GetInstance().FindShader("B/Util/CheckSupportStencil"));
    if (!material->GetShader()) {
        return BLog::LogWarningOrError(
            "Can't find shader B/Util/CheckSupportStencil, CheckSupportStencil failed, set support stencil test to "
            "true.");
    }
    material->SetFloat("_StencilBaseValue", stencilBaseValue);

    float sum = 0;
    for (const Color pixel :
         DrawPlanes("CheckSupportStencilObject", {"TestStencilPlaneA", "TestStencilPlaneB"}, material))
        sum += pixel.r;
    // Near 2, both planes were drawn everywhere.
    const double ratio = sum / stencilBaseValue / (kSide * kSide);
    // If both planes add 0.05 to all 64 pixels, the sum is 6.4 and the ratio 2: the stencil held
    // nothing back. If one plane is kept out, the sum is 3.2 and the ratio 1, which counts as
    // support. The band around 2 leaves room for rounding in the pixels.
    gStencilSupport = ratio <= 1.8 || ratio >= 2.2;
    BLog::Log(
        "CalStencilValue totalRenderPixelValue ={0}, stencilBaseValue = {1}, totalRenderPixelCount={2}, ratio={3}, "
        "supportStencilTest={4}",
        sum, stencilBaseValue, kSide * kSide, ratio, *gStencilSupport);
}

// The template gives each probe a flag of its own. The flag is set before the probe runs, so one
// that throws is not tried again.
template <void (*Probe)()>
void RunOnce(std::string_view failureFormat) {
    static bool hasBegun = false;
    try {
        if (!std::exchange(hasBegun, true)) Probe();
    } catch (const std::exception& failure) {
        BLog::LogWarning(failureFormat, failure.what());
    }
}

VertexTextureSupport GetVertexTextureSupport() {
    if (!gVertexTextureSupport)
        BLog::LogWarning("CheckSupportVertTex2DLod not finished yet, try call this function later");
    return gVertexTextureSupport.value_or(VertexTextureSupport{});
}

}  // namespace

void CheckSupportVertTex2DLod::BeginCheckTex2DLod() {
    RunOnce<ProbeVertexTextures>("The vertex-texture probe failed: {0}");
}

bool CheckSupportVertTex2DLod::GetSupportVertTex2DLodTest() {
    return GetVertexTextureSupport().canRead;
}

bool CheckSupportVertTex2DLod::GetSupportRGBAHalfTest() {
    return GetVertexTextureSupport().readsHalfFloats;
}

FERRO_DESCRIBE(CheckSupportStencil) {}

void CheckSupportStencil::BeginCheckStencil() {
    RunOnce<ProbeStencil>("GetSupportStencilTest error, set supportStencilTest to true for default. error = {0}");
}

// A missing shader and a failed drawing both leave the optional empty, so they too end in the
// answer true.
bool CheckSupportStencil::GetSupportStencilTest() {
    if (!gStencilSupport) BLog::LogWarning("CheckSupportStencil not finished yet, try call this function later");
    return gStencilSupport.value_or(true);
}

}  // namespace ferro
