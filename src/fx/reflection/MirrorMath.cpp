/*
 * Builds planes, the reflection in a plane and a projection clipped at a plane, which together
 * give a mirror camera its matrices.
 */
#include "fx/reflection/MirrorMath.h"

#include <glm/gtc/matrix_access.hpp>

namespace ferro {

Vector4 MakePlane(Vector3 point, Vector3 normal, float offset) {
    return {normal, -glm::dot(normal, point) - offset};
}

Matrix4x4 CalculateReflectionMatrix(Vector4 plane) {
    // Moves a point back along the normal by twice its signed distance: for the plane (0, 1, 0,
    // -2.07), height 5 is 2.93 above it and lands at -0.86.
    return Matrix4x4() - 2.f * glm::outerProduct(Vector4(Vector3(plane), 0), plane);
}

Vector4 CameraSpacePlane(const Matrix4x4& worldToCamera, Vector4 plane) {
    const Vector3 normal(plane);
    return MakePlane(MultiplyPoint(worldToCamera, normal * -plane.w), Normalized(MultiplyVector(worldToCamera, normal)),
                     0);
}

Matrix4x4 CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane) {
    const Vector4 farCorner = Inverse(projection) * Vector4(glm::sign(clipPlane.x), glm::sign(clipPlane.y), 1, 1);
    const float distance = glm::dot(clipPlane, farCorner);
    // A distance of zero, or one that is subnormal, infinite or NaN, cannot be divided by, so the
    // ordinary near plane stays.
    if (!std::isnormal(distance)) return projection;
    // For points on the clip plane the new row gives z = -w, the near limit; at farCorner it gives
    // z = w, the far limit.
    return glm::row(projection, 2, clipPlane * (2 / distance) - glm::row(projection, 3));
}

}  // namespace ferro
