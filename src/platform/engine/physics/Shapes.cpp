/*
 * Holds the geometry behind casts and trigger overlaps: ray against box, box against box and ray
 * against triangle. The functions share no state. Distances count in lengths of the ray's
 * direction, which need not be 1, so a ray taken into a scaled space still gives distances of the
 * space it came from.
 */
#include "platform/engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ferro {
namespace {

/// Keeps a ray from slipping through the edge that two triangles share.
constexpr float kEdgeTolerance = 1e-5f;

/// Half the length of the box's shadow on `axis`.
float RadiusAlong(Vector3 axis, const glm::mat3& boxAxes, Vector3 extents) {
    // A vector times a matrix is its dot product with each column, here the box's axes.
    return glm::dot(glm::abs(axis * boxAxes), extents);
}

}  // namespace

std::optional<SurfaceHit> OrientedBox::Intersect(const Ray& ray) const {
    const Quaternion toLocal = glm::conjugate(rotation);
    const Vector3 origin = toLocal * (ray.origin - center);
    const Vector3 direction = toLocal * ray.direction;
    // The box is the overlap of three slabs, and the ray is inside it from its last entry to its
    // first exit. For extents of 1 around the origin, a ray from z = -5 along +z enters at (-1 +
    // 5) / 1 = 4 and exits at (1 + 5) / 1 = 6, with the normal facing -z.
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 normal;
    for (int axis = 0; axis < 3; ++axis) {
        // A parallel ray never crosses this slab's faces, so it must already lie between them.
        // Dividing by 0 is avoided as well.
        if (direction[axis] == 0) {
            if (!(std::abs(origin[axis]) <= extents[axis])) return std::nullopt;
            continue;
        }
        const float facing = direction[axis] > 0 ? -1.f : 1.f;
        const float near = (facing * extents[axis] - origin[axis]) / direction[axis];
        if (std::isnan(near)) return std::nullopt;
        if (near > entry) {
            entry = near;
            normal = {};
            normal[axis] = facing;
        }
        exit = std::min(exit, (-facing * extents[axis] - origin[axis]) / direction[axis]);
    }
    // A negative entry means that the ray starts inside or has the box behind it. An entry after
    // the exit means that it passes beside the box.
    if (entry < 0 || entry > exit) return std::nullopt;
    return SurfaceHit{entry, rotation * normal};
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    const glm::mat3 mine = glm::mat3_cast(rotation), theirs = glm::mat3_cast(other.rotation);
    // Two boxes are apart exactly if some face normal or cross product of their edges separates
    // them. The axis need not have length 1, as both sides of the comparison grow with it.
    const auto separates = [&](Vector3 axis) {
        return std::abs(glm::dot(other.center - center, axis)) >
               RadiusAlong(axis, mine, extents) + RadiusAlong(axis, theirs, other.extents);
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(mine[i]) || separates(theirs[i])) return false;
        for (int j = 0; j < 3; ++j) {
            // Parallel edges give a zero axis, for which 0 > 0 separates nothing; the face normals
            // decide then.
            if (separates(glm::cross(mine[i], theirs[j]))) return false;
        }
    }
    return true;
}

std::optional<SurfaceHit> IntersectTriangle(const Ray& ray, const std::array<Vector3, 3>& corners) {
    const Vector3 first = corners[1] - corners[0], second = corners[2] - corners[0];
    const Vector3 normal = glm::cross(first, second);
    const float approach = -glm::dot(ray.direction, normal);
    // Turns away rays from behind, rays parallel to the triangle and triangles without area, so
    // the divisions below have a positive divisor.
    if (!(approach > 0)) return std::nullopt;
    const Vector3 offset = ray.origin - corners[0];
    const Vector3 side = glm::cross(offset, ray.direction);
    // The weights of the second and third corner at the point where the ray meets the plane.
    // Inside the triangle neither is negative and their sum is at most 1.
    const float u = glm::dot(second, side) / approach;
    const float v = -glm::dot(first, side) / approach;
    const float distance = glm::dot(offset, normal) / approach;
    const bool inside = u >= -kEdgeTolerance && v >= -kEdgeTolerance && u + v <= 1 + kEdgeTolerance;
    if (!inside || !(distance >= 0)) return std::nullopt;
    return SurfaceHit{distance, glm::normalize(normal)};
}

}  // namespace ferro
