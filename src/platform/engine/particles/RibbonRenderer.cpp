/*
 * Builds a band of quads along the points that a derived class supplies, widened at right angles
 * to both the path and the line of sight. Bounds and mesh each collect the points anew through
 * GetPoints, which refills one shared buffer. Width, colour and the u coordinate follow the
 * distance covered, not the number of points.
 */
#include "platform/engine/particles/RibbonRenderer.h"

#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

FERRO_DESCRIBE(RibbonRenderer) {
    type.Field<&RibbonRenderer::mStartWidth>("startWidth")
        .Field<&RibbonRenderer::mEndWidth>("endWidth")
        .Field<&RibbonRenderer::mStartColor>("startColor")
        .Field<&RibbonRenderer::mEndColor>("endColor");
}

void RibbonRenderer::SetWidths(float start, float end) {
    mStartWidth = start;
    mEndWidth = end;
}

void RibbonRenderer::SetColors(Color start, Color end) {
    mStartColor = start;
    mEndColor = end;
}

Bounds RibbonRenderer::GetBounds() const {
    const std::span<const Vector3> points = GetPoints();
    if (points.empty()) return {GetTransform().GetPosition()};
    Bounds bounds{points.front()};
    for (const Vector3& point : points) bounds.Encapsulate(point);
    // No width in between exceeds the larger end, so widths 1 and 3 need a margin of 1.5.
    bounds.extents += std::max(std::abs(mStartWidth), std::abs(mEndWidth)) / 2;
    return bounds;
}

void RibbonRenderer::Build(MeshData& mesh, const Viewpoint& viewpoint) {
    const std::span<const Vector3> points = GetPoints();
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    // Stops bands with fewer than two distinct points, whose length is 0, and lengths that are
    // infinite or NaN, before the division by length.
    if (!std::isnormal(length)) return;

    Vector3 across = viewpoint.up;
    float covered = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // An inner point takes its direction from both neighbours, which smooths the corner; an
        // end point stands in for its missing neighbour.
        const Vector3 before = points[i == 0 ? 0 : i - 1];
        const Vector3 after = points[std::min(i + 1, points.size() - 1)];
        const Vector3 sight = viewpoint.orthographic ? viewpoint.forward : points[i] - viewpoint.position;
        // Where the band stands still or points at the camera, it keeps the direction that it had.
        if (const Vector3 side = Normalized(glm::cross(sight, after - before)); side != Vector3()) across = side;

        covered += glm::distance(before, points[i]);
        // Points at 0, 1 and 4 along a straight line get 0, 0.25 and 1.
        const float progress = covered / length;
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        for (const float v : {0.f, 1.f}) {
            mesh.positions.push_back(points[i] + across * (Lerp(mStartWidth, mEndWidth, progress) * (v - 0.5f)));
            mesh.colors.push_back(Lerp(mStartColor, mEndColor, progress));
            mesh.uv.emplace_back(progress, v);
        }
        if (i + 1 == points.size()) break;
        // Corners 2 and 3 belong to the next point and are added in the next round, which is why
        // the loop breaks before this at the last point.
        for (const uint32_t corner : {0, 1, 3, 0, 3, 2}) mesh.subMeshes[0].push_back(first + corner);
    }
}

std::span<const Vector3> RibbonRenderer::GetPoints() const {
    // Refilling ends the use of any span returned earlier.
    mPoints.clear();
    CollectPoints(mPoints);
    return mPoints;
}

}  // namespace ferro
