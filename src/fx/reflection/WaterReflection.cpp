/*
 * Takes what currentCamera sees, mirrored in the object's own plane, and puts it on the object's
 * shared material. The plane follows the object's up direction. The keyword and the texture are
 * set once the mirror has rendered. Disabling turns the keyword off and frees the texture's
 * storage, while the mirror camera stays until the component is destroyed.
 */
#include "fx/reflection/WaterReflection.h"

#include <fmt/format.h>

#include "fx/reflection/MirrorMath.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// Asked for anew at each use, so an exchanged material gets the picture at the next render. None
// without a renderer.
Ref<Material> SurfaceOf(const Component& water) {
    const Handle<Renderer> renderer = water.GetComponent<Renderer>();
    return renderer ? renderer->GetSharedMaterial() : nullptr;
}

}  // namespace

FERRO_DESCRIBE(WaterReflection) {
    type.Field<&WaterReflection::textureSize>("textureSize")
        .Field<&WaterReflection::clipPlaneOffset>("clipPlaneOffset")
        .Field<&WaterReflection::reflectLayers>("reflectLayers")
        .Field<&WaterReflection::currentCamera>("currentCamera");
}

void WaterReflection::OnWillRender() {
    const Ref<Material> surface = SurfaceOf(*this);
    if (!surface || !currentCamera || MirrorCamera::IsInsideRendering()) return;
    if (!mMirror.IsMade(textureSize)) {
        mMirror.Make(textureSize,
                     fmt::format("reflection camera id{} for {}", GetInstanceId(), currentCamera->GetInstanceId()),
                     fmt::format("_Reflection{}", GetInstanceId()));
    }
    Camera& camera = mMirror.Follow(*currentCamera);
    camera.cullingMask = reflectLayers;
    // Where no reflected object is drawn, the picture shows the clear colour and not the source's
    // background. With reflectLayers at 0 that is the whole picture.
    camera.clearMode = ClearMode::SolidColor;
    camera.backgroundColor = Color::Clear();

    // Water that is on a layer it reflects must not read the picture that is being drawn.
    surface->SetTexture(MirrorCamera::ReflectionTexId, {});
    mMirror.Render(*currentCamera, MakePlane(GetTransform().GetPosition(), GetTransform().GetUp(), clipPlaneOffset));
    surface->SetKeyword(MirrorCamera::ReflectKeyword, true);
    surface->SetTexture(MirrorCamera::ReflectionTexId, mMirror.GetTexture());
}

void WaterReflection::OnDisable() {
    // The texture object and the camera remain, so IsMade still holds and enabling the component
    // again goes on with them.
    if (mMirror.GetTexture()) mMirror.GetTexture()->ReleaseStorage();
    if (const Ref<Material> surface = SurfaceOf(*this)) surface->SetKeyword(MirrorCamera::ReflectKeyword, false);
}

}  // namespace ferro
