#pragma once

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"

namespace ferro {

/// Casts hit the fronts of a readable mesh's triangles. For overlaps the box around the mesh stands in.
class MeshCollider final : public Collider {
    FERRO_OBJECT(MeshCollider, Collider);

public:
    const Ref<Mesh>& GetMesh() const { return mMesh; }
    void SetMesh(Ref<Mesh> mesh) { mMesh = std::move(mesh); }

    std::optional<SurfaceHit> Intersect(const Ray& ray) const override;
    OrientedBox GetWorldBox() const override { return ToWorld(mMesh ? mMesh->GetBounds() : Bounds()); }

private:
    Ref<Mesh> mMesh;
};

}  // namespace ferro
