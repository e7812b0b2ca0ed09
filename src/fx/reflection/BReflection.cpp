/*
 * Reacts when the main camera is about to draw the object: a mirror camera takes the reflected
 * view into a texture, and ShowOnSurface hands it to the materials at and below the object. The
 * order is Make when something is missing, Follow, changes to the camera, then Render. Those
 * changes are repeated for each picture, because Follow copies the source's settings over them.
 */
#include "fx/reflection/BReflection.h"

#include <fmt/format.h>

#include "assets/shaders/ShaderManager.h"
#include "fx/reflection/MirrorMath.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// Compared with a squared length, so it stands for a distance of 1e-5.
constexpr float kNoDistance = 1e-10f;

}  // namespace

FERRO_DESCRIBE(BReflection) {
    type.Field<&BReflection::m_DisablePixelLights>("disablePixelLights")
        .Field<&BReflection::m_TextureSize>("textureSize")
        .Field<&BReflection::m_ClipPlaneOffset>("clipPlaneOffset")
        .Field<&BReflection::m_ReflectLayers>("reflectLayers");
}

void BReflection::OnStart() {
    if (!openReflection) SetEnabled(false);
}

void BReflection::OnWillRender() {
    const Handle<Camera> source = Camera::GetCurrent();
    if (!source || source != Camera::GetMain() || MirrorCamera::IsInsideRendering()) return;

    const bool isNew = !mMirror.IsMade(m_TextureSize);
    if (isNew) {
        mMirror.Make(m_TextureSize,
                     fmt::format("Mirror Refl Camera id{} for {}", GetInstanceId(), source->GetInstanceId()),
                     fmt::format("__MirrorReflection{}", GetInstanceId()));
    }
    Camera& camera = mMirror.Follow(*source);
    if (isNew) camera.SetReplacementShader(ShaderManager::GetInstance().FindShader("B/Model/MirrorTexture"), "Mirror");
    camera.allowHdr = camera.allowMultisampling = false;
    camera.cullingMask = m_ReflectLayers & ~Layers::MaskOf({"Terrain"});

    const int pixelLights = QualitySettings::PixelLightCount;
    // The count is global, so it is lowered for the mirror's picture only and restored before the
    // surface is set up.
    if (m_DisablePixelLights) QualitySettings::PixelLightCount = 0;
    // Uses the world's up and not the object's, so a tilted object still mirrors as a level floor.
    // At height 2 with an offset of 0.07 the plane is (0, 1, 0, -2.07).
    const Vector4 plane = MakePlane(GetTransform().GetPosition(), kUp, m_ClipPlaneOffset);
    // No picture is taken for a reflected camera at height 0 or at the origin; the texture keeps the last one.
    const Vector3 reflected = MultiplyPoint(CalculateReflectionMatrix(plane), source->GetTransform().GetPosition());
    if (reflected.y != 0 && glm::dot(reflected, reflected) >= kNoDistance) mMirror.Render(*source, plane);
    QualitySettings::PixelLightCount = pixelLights;
    // Runs even when no picture was taken, since Make may have replaced the texture and the
    // projection follows the source camera.
    ShowOnSurface(*source);
}

void BReflection::ShowOnSurface(const Camera& source) const {
    static const PropertyId ProjMatrixId = "_ProjMatrix";
    // Halves and shifts clip coordinates, so that after the division by w the range -1 to 1
    // becomes 0 to 1.
    const Matrix4x4 clipToTexture = ComposeMatrix(Vector3(0.5f), {}, Vector3(0.5f));
    // The object's scale is left out, and the renderers below it get this same matrix, not one of
    // their own.
    const Matrix4x4 unscaled = ComposeMatrix(GetTransform().GetPosition(), GetTransform().GetRotation(), Vector3(1));
    const Matrix4x4 projection = clipToTexture * source.GetProjection() * source.GetWorldToCamera() * unscaled;
    GetGameObject().ForEachComponentInChildren<Renderer>(Inactive::Skip, [&](const Renderer& renderer) {
        const Ref<Material> material = renderer.GetSharedMaterial();
        if (!material) return;
        material->SetTexture(MirrorCamera::ReflectionTexId, mMirror.GetTexture());
        if (material->IsKeywordEnabled(MirrorCamera::ReflectKeyword)) material->SetMatrix(ProjMatrixId, projection);
    });
}

}  // namespace ferro
