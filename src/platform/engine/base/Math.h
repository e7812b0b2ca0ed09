#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

// Space is left-handed: x right, y up, z forward. Angles are in degrees.
namespace ferro {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  ///< The identity by default. Its constructor takes w first.
using Matrix4x4 = glm::mat4;   ///< The identity by default. Indexed [column][row].

inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};

/// A colour in gamma space; 1 is full intensity.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Vector4 ToVector() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
};

/// A colour of one byte a channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    /// Channels outside 0 to 1 are clamped.
    static Color32 From(Color color);
    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    bool operator==(const Color32&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect FromEdges(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float GetXMin() const { return x; }
    float GetYMin() const { return y; }
    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    /// Each of these moves one edge and leaves the opposite one where it is.
    void SetXMin(float edge) { *this = FromEdges(edge, y, GetXMax(), GetYMax()); }
    void SetYMin(float edge) { *this = FromEdges(x, edge, GetXMax(), GetYMax()); }
    void SetXMax(float edge) { width = edge - x; }
    void SetYMax(float edge) { height = edge - y; }

    bool Contains(Vector2 p) const { return p.x >= x && p.x < GetXMax() && p.y >= y && p.y < GetYMax(); }

    bool operator==(const Rect&) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction = kForward;  ///< Of length 1.

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A box along the axes.
struct Bounds {
    Vector3 center;
    Vector3 extents;  ///< Half the size.

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }
    Vector3 GetSize() const { return extents * 2.f; }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// The smallest such box around this one after `matrix` has moved it.
    Bounds Transformed(const Matrix4x4& matrix) const;
    /// How far along the ray the box begins: negative from inside, none for a miss.
    std::optional<float> Intersect(const Ray& ray) const;

    bool operator==(const Bounds&) const = default;
};

/// NaN gives 0.
constexpr float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

/// Blends numbers, vectors or colours; `t` is clamped to 0 to 1.
template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// Where `value` lies between `from` and `to`, clamped to 0 to 1; 0 when the two are equal.
float InverseLerp(float from, float to, float value);
/// Wraps `value` into 0 to `length`.
float Repeat(float value, float length);

/// Of length 1, or zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 vector);
Vector3 Normalized(Vector3 vector);
/// Of length 1, or the identity for what is no rotation.
Quaternion Normalized(Quaternion rotation);
float AngleBetween(Vector3 a, Vector3 b);

/// Turns about z, then x, then y.
Quaternion FromEuler(Vector3 angles);
/// Each angle lies in 0 to 360.
Vector3 ToEuler(Quaternion rotation);
Quaternion AngleAxis(float angle, Vector3 axis);
/// Turns +z to `forward` and +y towards `up`; the identity for a zero `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);

/// Scales, then rotates, then moves.
Matrix4x4 ComposeMatrix(Vector3 position, Quaternion rotation, Vector3 scale);
/// The zero matrix where there is no inverse.
Matrix4x4 Inverse(const Matrix4x4& matrix);
/// With the perspective division.
Vector3 MultiplyPoint(const Matrix4x4& matrix, Vector3 point);

inline Vector3 MultiplyPointAffine(const Matrix4x4& matrix, Vector3 point) {
    return Vector3(matrix * Vector4(point, 1));
}

inline Vector3 MultiplyVector(const Matrix4x4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4(vector, 0));
}

}  // namespace ferro
