/*
 * Connects a mesh to an object and answers what to draw for it: the object's own mesh with its
 * matrix, or a range of submeshes inside a combined mesh. CombineStatic writes a batch record into
 * each renderer it accepts. GetGeometry later compares that record with the current mesh and
 * transform version, and returns to the object's own mesh once either differs.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

FERRO_DESCRIBE(MeshFilter) {
    type.Field<&MeshFilter::mMesh>("mesh");
}

FERRO_DESCRIBE(MeshRenderer) {}

Handle<MeshRenderer> MeshRenderer::AddTo(GameObject& object, Ref<Mesh> mesh, Ref<Material> material) {
    object.GetOrAddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    const Handle<MeshRenderer> renderer = object.GetOrAddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

void MeshRenderer::CombineStatic(GameObject& root) {
    const Ref<Mesh> combined = MakeAsset<Mesh>();
    std::vector<Mesh::Piece> pieces;
    root.ForEachComponentInChildren<MeshRenderer>(Inactive::Skip, [&](MeshRenderer& renderer) {
        Mesh* mesh = renderer.FindMesh();
        if (!mesh || !mesh->IsReadable() || !mesh->GetData().FindProblem().empty()) return;
        const Transform& transform = renderer.GetTransform();
        // The number of pieces so far is this mesh's first submesh in the combined one: after
        // meshes of 2 and 3 submeshes the next starts at 5. It must be read before the loop below
        // adds more.
        renderer.mBatch = {combined, mesh, static_cast<int>(pieces.size()), transform.GetVersion()};
        for (int i = 0; i < mesh->GetSubMeshCount(); ++i) pieces.push_back({mesh, i, transform.GetLocalToWorld()});
    });
    combined->SetName(root.GetName() + " (Static)");
    combined->Combine(pieces, Mesh::SubMeshes::KeepApart);
    combined->MakeUnreadable();
}

Mesh* MeshRenderer::FindMesh() const {
    if (!mFilter) mFilter = GetComponent<MeshFilter>();
    const MeshFilter* filter = mFilter.Get();
    return filter ? filter->GetMesh().Get() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = FindMesh();
    const Bounds local = mesh ? mesh->GetBounds() : Bounds();
    if (const uint64_t version = GetTransform().GetVersion(); version != mTransformVersion || local != mLocalBounds) {
        mTransformVersion = version;
        mLocalBounds = local;
        mWorldBounds = local.Transformed(GetTransform().GetLocalToWorld());
    }
    return mWorldBounds;
}

Geometry MeshRenderer::GetGeometry(const Camera&) {
    Mesh* mesh = FindMesh();
    if (mBatch.combined) {
        if (mesh && mesh == mBatch.original.Get() && GetTransform().GetVersion() == mBatch.transformVersion) {
            // The pieces were combined with their local-to-world matrices, so the object's matrix
            // must not be applied a second time.
            return {mBatch.combined.Get(), Matrix4x4(), mBatch.firstSubMesh, mesh->GetSubMeshCount()};
        }
        // Moving the object back does not restore the batch; that takes another CombineStatic.
        mBatch = {};
    }
    return {mesh, GetTransform().GetLocalToWorld()};
}

}  // namespace ferro
