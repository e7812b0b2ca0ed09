/*
 * Casts a ray at a mesh by taking the ray into the mesh's space, which spares transforming each
 * triangle. A miss of the mesh's bounds ends the work early; otherwise each triangle is tried and
 * the nearest hit kept.
 */
#include "platform/engine/physics/MeshCollider.h"

#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

FERRO_DESCRIBE(MeshCollider) {
    type.Field<&MeshCollider::mMesh>("mesh");
}

std::optional<SurfaceHit> MeshCollider::Intersect(const Ray& ray) const {
    if (!mMesh) return std::nullopt;
    // The direction keeps its scale in the mesh's space, so that distances there are those of the world.
    const Matrix4x4 toLocal = GetTransform().GetWorldToLocal();
    const Ray local{MultiplyPointAffine(toLocal, ray.origin), MultiplyVector(toLocal, ray.direction)};
    if (!mMesh->GetBounds().Intersect(local)) return std::nullopt;

    const std::vector<Vector3>& points = mMesh->GetData().positions;
    std::optional<SurfaceHit> nearest;
    for (const std::vector<uint32_t>& indices : mMesh->GetData().subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            // A triangle with an index past the last point is skipped, since reading it would run
            // off the array.
            if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= points.size()) continue;
            const auto hit =
                IntersectTriangle(local, {points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]});
            if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
        }
    }
    // Normals need the inverse transpose of the local-to-world matrix, which is the transpose of
    // toLocal. The plain matrix would tilt them under uneven scale.
    if (nearest) nearest->normal = Normalized(MultiplyVector(glm::transpose(toLocal), nearest->normal));
    return nearest;
}

}  // namespace ferro
