/*
 * Works out UI geometry: matrices between transforms, boxes around widgets, the part of a space
 * that a camera sees, and texture coordinates for pixel rectangles. GetRelativeMatrix is the base
 * for the orthographic view and for the widget bounds, and multiplies local matrices up to a
 * shared ancestor. The bounds come from a recursive walk that carries the matrix down to the
 * children. No state is kept between calls, but the authored sizes depend on a scale in
 * CommonConst.
 */
#include "ui/toolkit/WexoMath.h"

#include "core/CommonConst.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/Camera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

Matrix4x4 LocalMatrixOf(const Transform& transform) {
    return ComposeMatrix(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
}

// `ancestor` must be null or lie on the parent chain of `from`, or the climb would run past the
// root. Each parent's matrix goes on the left: for A under B under the ancestor the result is B *
// A.
Matrix4x4 ToAncestor(const Transform* from, const Transform* ancestor) {
    // Also covers null for both, which must not reach the dereference below.
    if (from == ancestor) return {};
    if (!ancestor) return from->GetLocalToWorld();
    Matrix4x4 matrix = LocalMatrixOf(*from);
    while ((from = from->GetParent().Get()) != ancestor) matrix = LocalMatrixOf(*from) * matrix;
    return matrix;
}

class BoundsCollector {
public:
    BoundsCollector(const Transform& content, bool considerInactive)
        : mContent(content), mConsiderInactive(considerInactive) {}

    void Collect(const Transform& transform, const Matrix4x4& matrix) {
        // A clipping panel on the content itself is passed over, because its own clip region would
        // hide the extent of what it holds.
        const Handle<UIPanel> panel = &transform == &mContent ? nullptr : transform.GetComponent<UIPanel>();
        // Returns without visiting the children: the clip region stands for all that lies below
        // it.
        if (panel && panel->GetClipping() != UIPanel::Clipping::None) return Add(*panel, matrix);
        if (const Handle<UIWidget> widget = transform.GetComponent<UIWidget>(); widget && widget->IsEnabled()) {
            Add(*widget, matrix);
        }
        // By index: asking a widget for its corners may lay it out, which can add children.
        for (int i = 0; i < transform.GetChildCount(); ++i) {
            const Transform& child = transform.GetChild(i);
            if (mConsiderInactive || child.GetGameObject().IsActiveSelf())
                Collect(child, matrix * LocalMatrixOf(child));
        }
    }

    const std::optional<Bounds>& GetBounds() const { return mBounds; }

private:
    void Add(const UIRect& rect, const Matrix4x4& matrix) {
        for (const Vector3& corner : rect.GetLocalCorners()) {
            const Vector3 point = MultiplyPointAffine(matrix, corner);
            // The box starts at the first point. Starting from a default one would pull the origin
            // into the result.
            if (!mBounds) mBounds = Bounds{point, {}};
            mBounds->Encapsulate(point);
        }
    }

    const Transform& mContent;
    bool mConsiderInactive;
    std::optional<Bounds> mBounds;
};

}  // namespace

// Climbs from `to` until it meets an ancestor of `from`. For two siblings that is their parent,
// and the result is the inverse of one local matrix times the other. Without a shared ancestor, or
// with null for `from`, both sides go by the world.
Matrix4x4 WexoMath::GetRelativeMatrix(const Transform* from, const Transform* to) {
    const Transform* common = from ? to : nullptr;
    while (common && !from->IsChildOf(*common)) common = common->GetParent().Get();
    const Matrix4x4 up = ToAncestor(from, common);
    return common == to ? up : Inverse(ToAncestor(to, common)) * up;
}

Corners WexoMath::ToCorners(Vector4 edges) {
    return {{{edges.x, edges.y, 0}, {edges.x, edges.w, 0}, {edges.z, edges.w, 0}, {edges.z, edges.y, 0}}};
}

Vector4 WexoMath::GetEdges(const Corners& corners, const Matrix4x4& matrix) {
    // Inverted infinities, so that the first corner sets both limits. The corners' z is dropped.
    Vector2 min(std::numeric_limits<float>::infinity()), max = -min;
    for (const Vector3& corner : corners) {
        const Vector2 point = MultiplyPointAffine(matrix, corner);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return {min, max};
}

Corners WexoMath::GetViewCorners(const Camera& camera, const Transform& space) {
    const Transform& eye = camera.GetTransform();
    // The matrix below contains the camera's own scale, which does not affect what it sees, so the
    // half size is divided by it first. With size 5, aspect 2 and scale 2 the half is (5, 2.5),
    // which the matrix brings back to (10, 5). A scale of zero cannot be divided by and takes the
    // other path.
    if (const Vector2 scale = eye.GetWorldScale(); camera.orthographic && scale.x != 0 && scale.y != 0) {
        // Not by way of the world, where a UI far from the origin has too few digits for whole units.
        const Vector2 half = Vector2(camera.GetAspect(), 1) * camera.orthographicSize / scale;
        const Matrix4x4 matrix = GetRelativeMatrix(&eye, &space);
        Corners corners = ToCorners({-half, half});
        for (Vector3& corner : corners) corner = {Vector2(MultiplyPointAffine(matrix, corner)), 0};
        return corners;
    }
    // The depth of the space's origin serves for all four corners.
    const float distance = camera.WorldToViewportPoint(space.GetPosition()).z;
    Corners corners = ToCorners({0, 0, 1, 1});
    for (Vector3& corner : corners) {
        corner = space.InverseTransformPoint(camera.ViewportToWorldPoint({Vector2(corner), distance}));
    }
    return corners;
}

Bounds WexoMath::CalculateRelativeWidgetBounds(const Transform* relativeTo, const Transform& content,
                                               bool considerInactive) {
    const Matrix4x4 matrix = GetRelativeMatrix(&content, relativeTo);
    BoundsCollector collector(content, considerInactive);
    collector.Collect(content, matrix);
    // The last column of the matrix is its translation, so this is where the content's origin
    // lands.
    return collector.GetBounds().value_or(Bounds{Vector3(matrix[3]), {}});
}

Vector2 WexoMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea) {
    // By how much the box is larger than the area, or zero. Moving 5..9 into 0..8 gives -1. For
    // 3..13 and 0..6 the excess is 4 and the move -3, so the box ends at 0..10 and covers the
    // area.
    const Vector2 excess = glm::max((maxRect - minRect) - (maxArea - minArea), 0.f);
    return glm::max(minArea - excess - minRect, 0.f) - glm::max(maxRect - maxArea - excess, 0.f);
}

int WexoMath::ToAuthoredSize(int storedSize) {
    const float scale = CommonConst::UIWebpScale;
    // Written as a negation so that a scale that is not a number also leaves the size alone.
    if (!(scale > 0 && scale < 1)) return storedSize;
    const int size = ToInteger(storedSize / scale);
    // Odd results go up to the next even number: at a scale of 0.8, 100 becomes 125 and then 126.
    // INT_MAX is odd too, but adding one would overflow.
    return size % 2 == 0 || size == INT_MAX ? size : size + 1;
}

Rect WexoMath::ConvertToTexCoords(Rect pixels, int width, int height, bool needWepbScale) {
    if (width == 0 || height == 0) return pixels;
    // The y axis is turned over, since texture coordinates count from the bottom. In a texture of
    // 200 by 100, x 50..100 and y 0..25 become 0.25..0.5 and 0.75..1.
    const Vector2 size =
        needWepbScale ? Vector2(ToAuthoredSize(width), ToAuthoredSize(height)) : Vector2(width, height);
    return Rect::FromEdges(pixels.GetXMin() / size.x, 1 - pixels.GetYMax() / size.y, pixels.GetXMax() / size.x,
                           1 - pixels.GetYMin() / size.y);
}

}  // namespace ferro
