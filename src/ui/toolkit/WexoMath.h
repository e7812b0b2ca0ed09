#pragma once

#include <array>

#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;

/// Bottom left, top left, top right, bottom right.
using Corners = std::array<Vector3, 4>;

/// The toolkit's geometry. Edges are left, bottom, right, top.
class WexoMath {
public:
    /// From the space of `from` into that of `to`; null is the world. It goes through their nearest common ancestor,
    /// so it is exact however far from the origin the two lie, and does not change when they move together.
    static Matrix4x4 GetRelativeMatrix(const Transform* from, const Transform* to);

    static Corners ToCorners(Vector4 edges);
    /// Of the box around the corners after `matrix` has moved them.
    static Vector4 GetEdges(const Corners& corners, const Matrix4x4& matrix);
    /// Of what the camera sees at the distance of `space`, in that space.
    static Corners GetViewCorners(const Camera& camera, const Transform& space);

    /// Around the enabled widgets at and below `content`, in the space of `relativeTo`, or of the world for null.
    /// A clipping panel below `content` counts as its clip region. Without any: no size, at the origin of `content`.
    static Bounds CalculateRelativeWidgetBounds(const Transform* relativeTo, const Transform& content,
                                                bool considerInactive = false);
    static Bounds CalculateRelativeWidgetBounds(const Transform& content, bool considerInactive = false) {
        return CalculateRelativeWidgetBounds(&content, content, considerInactive);
    }

    /// The least move that brings a box inside an area; along an axis where it is larger, that makes it cover it.
    static Vector2 ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea);

    /// The size at which a UI image was authored, given the one at which it is stored.
    static int ToAuthoredSize(int storedSize);
    /// From pixels counted from the top left of a texture. With `needWepbScale` they are authored pixels.
    static Rect ConvertToTexCoords(Rect pixels, int width, int height, bool needWepbScale);
};

}  // namespace ferro
