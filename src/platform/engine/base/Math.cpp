/*
 * Implements the colour, bounds, angle, rotation and matrix helpers of the engine. Degenerate
 * input mostly gets a fixed fallback instead of NaN: directions go through NormalizedOrZero, and
 * callers such as LookRotation compare with zero to choose another axis. FromEuler and ToEuler
 * share one rotation order and must change together.
 */
#include "platform/engine/base/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr float kShortestDirection = 1e-5f;

template <class Vector>
Vector NormalizedOrZero(Vector vector) {
    const float length = glm::length(vector);
    // Too short, NaN and overflowing lengths all end as zero; (1e20, 0, 0) does too, as its square
    // exceeds a float.
    return length > kShortestDirection && std::isfinite(length) ? vector / length : Vector(0);
}

float WrapDegrees(double radians) {
    constexpr float kRoundingNoise = 1e-4f;
    const auto degrees = static_cast<float>(glm::degrees(radians));
    // Turns -90 into 270, but takes a tiny negative such as -0.00005 as 0, so that rounding does
    // not show up as nearly 360.
    return degrees < -kRoundingNoise ? degrees + 360 : std::max(degrees, 0.f);
}

}  // namespace

Color32 Color32::From(Color color) {
    const auto toByte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
    return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(glm::min(GetMin(), point), glm::max(GetMax(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(GetMin(), other.GetMin()), glm::max(GetMax(), other.GetMax()));
}

// Sums what each scaled matrix column adds along the world axes, which gives the upright box
// around the turned one. Extents (1, 1, 1) turned 45 degrees about y become about (1.41, 1, 1.41).
Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 reach;
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(Vector3(matrix[axis]) * extents[axis]);
    return {MultiplyPointAffine(matrix, center), reach};
}

// Cuts the ray with the pair of planes on each axis and keeps the overlap. Results count in
// lengths of ray.direction: a box from 4 to 6 ahead gives 4, or 2 for a direction of length 2. A
// ray that starts inside gets a negative entry.
std::optional<float> Bounds::Intersect(const Ray& ray) const {
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - ray.origin[axis];
        const float extent = std::abs(extents[axis]);
        // A ray parallel to these planes has no crossing to divide for; it misses unless its
        // origin lies between them.
        if (ray.direction[axis] == 0) {
            if (std::abs(offset) > extent) return std::nullopt;
            continue;
        }
        const float first = (offset - extent) / ray.direction[axis];
        const float second = (offset + extent) / ray.direction[axis];
        entry = std::max(entry, std::min(first, second));
        exit = std::min(exit, std::max(first, second));
    }
    // The entry is still infinite when the direction is zero on every axis.
    if (!std::isfinite(entry) || entry > exit || exit < 0) return std::nullopt;
    return entry;
}

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float Repeat(float value, float length) {
    if (!(length > 0)) return 0;
    // Rounding down wraps negatives upwards: Repeat(-1, 3) is -1 + 3 = 2. Rounding can make the
    // result equal `length` for a tiny negative value.
    return std::clamp(value - std::floor(value / length) * length, 0.f, length);
}

Vector2 Normalized(Vector2 vector) {
    return NormalizedOrZero(vector);
}

Vector3 Normalized(Vector3 vector) {
    return NormalizedOrZero(vector);
}

Quaternion Normalized(Quaternion rotation) {
    const float length = glm::length(rotation);
    return length > kShortestDirection && std::isfinite(length) ? rotation / length : Quaternion();
}

float AngleBetween(Vector3 a, Vector3 b) {
    // Both arguments scale with the lengths, so neither vector need be normalized, and small
    // angles keep the precision that an arc cosine loses.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

Quaternion FromEuler(Vector3 angles) {
    // The rightmost factor acts first: z, then x, then y.
    return AngleAxis(angles.y, kUp) * AngleAxis(angles.x, kRight) * AngleAxis(angles.z, kForward);
}

Vector3 ToEuler(Quaternion rotation) {
    constexpr double kPole = 0.9999999;
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double sinX = -m[2][1];
    // Within about 0.03 degrees of the pole the general formulas divide nearly zero by nearly
    // zero. Angles (90, 30, 10) come back as (90, 20, 0), the same rotation.
    if (std::abs(sinX) > kPole) {
        // Looking straight up or down, y and z turn about one axis: y takes it all.
        return {sinX > 0 ? 90 : 270, WrapDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    }
    return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(m[2][0], m[2][2])),
            WrapDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion AngleAxis(float angle, Vector3 axis) {
    axis = Normalized(axis);
    return axis == Vector3(0) ? Quaternion() : glm::angleAxis(glm::radians(angle), axis);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    forward = Normalized(forward);
    if (forward == Vector3(0)) return {};
    Vector3 right = Normalized(glm::cross(up, forward));
    // `up` is zero or parallel to `forward`, so kUp is tried; if `forward` runs along that too,
    // kRight serves.
    if (right == Vector3(0)) right = Normalized(glm::cross(kUp, forward));
    if (right == Vector3(0)) right = kRight;
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

Matrix4x4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    // Scaling the columns applies scale first, then rotation, then position.
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

Matrix4x4 Inverse(const Matrix4x4& matrix) {
    // A zero, subnormal, infinite or NaN determinant gives the zero matrix, which callers can test
    // for.
    return std::isnormal(glm::determinant(matrix)) ? glm::inverse(matrix) : Matrix4x4(0);
}

Vector3 MultiplyPoint(const Matrix4x4& matrix, Vector3 point) {
    const Vector4 projected = matrix * Vector4(point, 1);
    return projected.w == 0 ? Vector3(0) : Vector3(projected) / projected.w;
}

}  // namespace ferro
