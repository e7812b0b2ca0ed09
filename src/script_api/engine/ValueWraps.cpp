/*
 * Registers the small value types and the animation curve with Lua. Factory functions build values
 * from plain numbers or vectors, and the indexers reach single matrix elements or curve keys.
 */
#include "script_api/engine/ValueWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/base/AnimationCurve.h"

namespace ferro {
namespace {

Keyframe NewKeyframe(float time, float value, std::optional<float> inTangent, std::optional<float> outTangent) {
    // Tangents that are left out become 0, which makes the curve flat at this key.
    return {time, value, inTangent.value_or(0), outTangent.value_or(0)};
}

// The key is returned by value, so changing a tangent on the result does not change the curve.
Keyframe GetKey(const AnimationCurve& curve, int index) {
    return curve.GetKeys().at(index);
}

// New without arguments gives a matrix of zeros, not the identity.
Matrix4x4 NewZeroMatrix() {
    return Matrix4x4(0);
}

Matrix4x4 NewMatrix(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3) {
    return {column0, column1, column2, column3};
}

// The result has the type of the right operand: a matrix times a Vector4 gives a Vector4.
template <class Right>
Right Multiply(const Matrix4x4& matrix, const Right& right) {
    return matrix * right;
}

// Elements count down each column in turn.
float& ElementOf(Matrix4x4& matrix, int index) {
    // Both reading and SetElement come through here, so this one check covers them. Without it a
    // bad index would reach memory outside the matrix.
    if (index < 0 || index >= 16) throw std::out_of_range("a matrix has the elements 0 to 15");
    // Index 6 gives column 6 / 4 = 1 and row 6 % 4 = 2.
    return matrix[index / 4][index % 4];
}

void SetElement(Matrix4x4& matrix, int index, float value) {
    ElementOf(matrix, index) = value;
}

Rect NewRect(float x, float y, float width, float height) {
    return {x, y, width, height};
}

}  // namespace

void KeyframeWrap::Register(LuaState& lua) {
    Class<Keyframe, ValueType>(lua, "Keyframe")
        .New<&NewKeyframe>()
        .Variable<&Keyframe::inTangent>("inTangent")
        .Variable<&Keyframe::outTangent>("outTangent");
}

void AnimationCurveWrap::Register(LuaState& lua) {
    // The indexer has no setter, so keys can be read by index but added only through AddKey.
    Class<AnimationCurve>(lua, "AnimationCurve")
        .Function<&AnimationCurve::Evaluate>("Evaluate")
        .Overloads<&AnimationCurve::AddKey, &AnimationCurve::AddSmoothKey>("AddKey")
        .New()
        .Indexer<&GetKey>();
}

void Matrix4x4Wrap::Register(LuaState& lua) {
    Class<Matrix4x4, ValueType>(lua, "Matrix4x4")
        .Function<&MultiplyPoint>("MultiplyPoint")
        .NewBy<&NewZeroMatrix, &NewMatrix>()
        .Overloads<&Multiply<Matrix4x4>, &Multiply<Vector4>>("__mul")
        .ValueEquality()
        .Indexer<&ElementOf, &SetElement>()
        .ReadOnly<&Inverse>("inverse");
}

void RectWrap::Register(LuaState& lua) {
    // Width and height are bound as fields, while the four edges go through getters and setters.
    Class<Rect, ValueType>(lua, "Rect")
        .New<&NewRect>()
        .ValueEquality()
        .Variable<&Rect::width>("width")
        .Variable<&Rect::height>("height")
        .Variable<&Rect::GetXMin, &Rect::SetXMin>("xMin")
        .Variable<&Rect::GetYMin, &Rect::SetYMin>("yMin")
        .Variable<&Rect::GetXMax, &Rect::SetXMax>("xMax")
        .Variable<&Rect::GetYMax, &Rect::SetYMax>("yMax");
}

}  // namespace ferro
