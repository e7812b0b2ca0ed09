/*
 * Places its object at a point between the edges of a container or, without one, of the camera's
 * view. GetEdges gives them in the space of the parent, since OnFrame writes the result as a local
 * position. The screen size of the last placement tells a run-once anchor whether it is due again.
 */
#include "ui/controls/UIAnchor.h"

#include "platform/engine/base/Rounding.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {

FERRO_DESCRIBE(UIAnchor) {
    type.Field<&UIAnchor::side>("side")
        .Field<&UIAnchor::container>("container")
        .Field<&UIAnchor::relativeOffset>("relativeOffset")
        .Field<&UIAnchor::pixelOffset>("pixelOffset")
        .Field<&UIAnchor::runOnlyOnce>("runOnlyOnce");
}

std::optional<Vector4> UIAnchor::GetEdges(const Transform& space) const {
    if (container) {
        if (const Handle<UIRect> rect = container->GetComponent<UIRect>()) return rect->GetSides(&space);
        const Bounds bounds = WexoMath::CalculateRelativeWidgetBounds(&space, container->GetTransform());
        return Vector4(Vector2(bounds.GetMin()), Vector2(bounds.GetMax()));
    }
    const Handle<Camera> camera = WexoTools::FindCameraForLayer(GetGameObject().GetLayer());
    if (!camera) return std::nullopt;
    // The root may not have seen a new screen size yet.
    if (const Handle<UIRoot> root = GetGameObject().GetComponentInParent<UIRoot>()) root->UpdateScale();
    return WexoMath::GetEdges(WexoMath::GetViewCorners(*camera, space), Matrix4x4());
}

void UIAnchor::OnFrame() {
    Transform& transform = GetTransform();
    const Vector2 screenSize = WexoTools::GetScreenSize();
    if ((runOnlyOnce && mScreenSize == screenSize) || !transform.GetParent()) return;
    const std::optional<Vector4> edges = GetEdges(*transform.GetParent());
    if (!edges) return;
    // Noted only after edges were found, so that an anchor without a camera tries again in the
    // next frame.
    mScreenSize = screenSize;
    const Vector2 share = UIWidget::OffsetOf(side) + relativeOffset;
    // With edges at -400 and 400 along x, a share of 0.75 gives 200, to which the pixel offset is
    // added.
    const Vector2 place = glm::mix(Vector2(edges->x, edges->y), Vector2(edges->z, edges->w), share) + pixelOffset;
    transform.SetLocalPosition({RoundEven(place), transform.GetLocalPosition().z});
}

}  // namespace ferro
