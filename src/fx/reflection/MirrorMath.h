#pragma once

#include "platform/engine/base/Math.h"

// A plane is (a, b, c, d) with a x + b y + c z + d = 0 and (a, b, c) of length 1.
namespace ferro {

/// Through `point`, moved by `offset` along `normal`.
Vector4 MakePlane(Vector3 point, Vector3 normal, float offset);

Matrix4x4 CalculateReflectionMatrix(Vector4 plane);

/// The plane as a camera with that view sees it.
Vector4 CameraSpacePlane(const Matrix4x4& worldToCamera, Vector4 plane);

/// The projection with its near plane laid onto `clipPlane`, which is in camera space, so that nothing behind a mirror
/// shows in it.
Matrix4x4 CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane);

}  // namespace ferro
