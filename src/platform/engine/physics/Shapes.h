#pragma once

#include <array>
#include <optional>

#include "platform/engine/base/Math.h"

namespace ferro {

/// Where a ray meets a surface.
struct SurfaceHit {
    float distance = 0;
    Vector3 normal;
};

/// A box in any orientation. It may be flat.
struct OrientedBox {
    Vector3 center;
    Vector3 extents;  ///< Half the size; not negative.
    Quaternion rotation;

    /// A ray that starts inside misses.
    std::optional<SurfaceHit> Intersect(const Ray& ray) const;
    /// Touching counts.
    bool Overlaps(const OrientedBox& other) const;
};

/// Only the front is hit: the side from which the corners run clockwise.
std::optional<SurfaceHit> IntersectTriangle(const Ray& ray, const std::array<Vector3, 3>& corners);

}  // namespace ferro
