/*
 * Rebuilds one reused mesh for each camera that asks, with the subclass's Build filling in the
 * triangles.
 */
#include "platform/engine/particles/EffectRenderer.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr std::string_view kPlainShader = "Engine/Transparent";

}  // namespace

FERRO_DESCRIBE(EffectRenderer) {}

Geometry EffectRenderer::GetGeometry(const Camera& camera) {
    // From the view matrix, since a mirror's camera sets that instead of its transform.
    const Matrix4x4 toWorld = Inverse(camera.GetWorldToCamera());
    // The columns of the inverse are the camera's axes and position. A view looks along negative
    // z, hence the minus, and normalizing removes any scale.
    const Viewpoint viewpoint{.position = Vector3(toWorld[3]),
                              .right = Normalized(Vector3(toWorld[0])),
                              .up = Normalized(Vector3(toWorld[1])),
                              .forward = -Normalized(Vector3(toWorld[2])),
                              .orthographic = camera.orthographic};
    if (!mMesh) mMesh = MakeAsset<Mesh>();
    MeshData& mesh = mMesh->Edit();
    mesh.Clear();
    mesh.subMeshes.resize(1);
    Build(mesh, viewpoint);
    // The next camera's call overwrites this same mesh. With nothing built, the mesh is null.
    return {.mesh = mesh.subMeshes[0].empty() ? nullptr : mMesh.Get()};
}

void EffectRenderer::OnCreate() {
    if (GetSharedMaterials().empty()) SetSharedMaterial(MakeAsset<Material>(Shader::Find(kPlainShader)));
}

}  // namespace ferro
