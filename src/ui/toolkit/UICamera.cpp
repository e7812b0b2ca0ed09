/*
 * Finds which object of the interface lies under a screen point. Enabled cameras register
 * themselves in a shared list, and Raycast goes through a sorted copy of it, casting a ray for
 * each camera and keeping the hit with the highest rank. Rank is decided by panel and widget
 * depth, not by distance, and hits that are invisible or belong to another camera are dropped.
 * GetPointOn projects the last event position onto a plane.
 */
#include "ui/toolkit/UICamera.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

// In the order of enabling, which GetSorted keeps between cameras of equal depth.
struct EnabledCameras : std::vector<Handle<UICamera>> {};

/// Panel depth, then widget depth.
using Rank = std::pair<int, int>;

/// An object without a widget of its own ranks as the lowest one below it.
int WidgetDepthOf(const GameObject& object) {
    // The object's own widget counts even when it is disabled; of those below, only active and
    // enabled ones do.
    if (const Handle<UIWidget> widget = object.GetComponent<UIWidget>()) return widget->GetDepth();
    std::optional<int> lowest;
    object.ForEachComponentInChildren<UIWidget>(Inactive::Skip, [&](const UIWidget& widget) {
        if (widget.IsEnabled()) lowest = std::min(lowest.value_or(widget.GetDepth()), widget.GetDepth());
    });
    return lowest.value_or(0);
}

/// None for a hit that the user cannot see, or not through that camera.
std::optional<Rank> RankOf(const GameObject& object, Vector3 point, const UICamera& camera) {
    const Handle<UIRect> rect = object.GetComponentInParent<UIRect>();
    if (rect && rect->GetFinalAlpha() <= UIRect::kInvisibleAlpha) return std::nullopt;
    const Handle<UIPanel> panel = UIPanel::Find(object.GetTransform());
    const Handle<UIWidget> widget = object.GetComponent<UIWidget>();
    if (panel && !panel->IsVisible(point)) return std::nullopt;
    // What a camera draws into a texture of its own is hit only through that camera.
    const Handle<Camera> owner = panel ? panel->FindOwningCamera(widget.Get()) : nullptr;
    if (owner && owner != camera.GetCamera()) return std::nullopt;
    // Without a panel the lowest possible depth is used. The rank is complete before the widget's
    // own check runs, so nothing that the check changes can alter it.
    const Rank rank{panel ? panel->GetDepth() : std::numeric_limits<int>::min(), WidgetDepthOf(object)};
    // The function is copied before the call, so it survives if it replaces or clears the widget's
    // check while running.
    if (widget && widget->hitCheck && !UIWidget::HitCheck(widget->hitCheck)(point)) return std::nullopt;
    return rank;
}

bool Contains(Vector4 edges, Vector2 point) {
    return point.x >= edges.x && point.y >= edges.y && point.x <= edges.z && point.y <= edges.w;
}

}  // namespace

FERRO_DESCRIBE(UICamera) {
    type.Field<&UICamera::inputCamera>("inputCamera").Field<&UICamera::debug>("debug");
}

void UICamera::OnEnable() {
    Immortal<EnabledCameras>().emplace_back(this);
}

void UICamera::OnDisable() {
    std::erase(Immortal<EnabledCameras>(), Handle<UICamera>(this));
}

Handle<Camera> UICamera::GetCamera() const {
    return GetComponent<Camera>();
}

Handle<Camera> UICamera::GetRayCamera() const {
    // Only the ray comes from this camera. Depth and culling mask are still read from the object's
    // own.
    return inputCamera ? inputCamera : GetCamera();
}

std::vector<Handle<UICamera>> UICamera::GetSorted() {
    // A copy, so the shared list may change while a caller goes through the result.
    std::vector<Handle<UICamera>> cameras = Immortal<EnabledCameras>();
    std::erase_if(cameras, [](Handle<UICamera> camera) { return !camera->GetCamera(); });
    std::ranges::stable_sort(cameras, std::greater(),
                             [](Handle<UICamera> camera) { return camera->GetCamera()->depth; });
    return cameras;
}

Handle<UICamera> UICamera::GetFirst() {
    const std::vector<Handle<UICamera>> cameras = GetSorted();
    return cameras.empty() ? Handle<UICamera>() : cameras.front();
}

std::optional<UICamera::Hit> UICamera::Raycast(Vector2 screenPoint) {
    std::optional<Hit> top;
    Rank topRank;
    for (const Handle<UICamera>& camera : GetSorted()) {
        // A hit check called for an earlier camera can run foreign code, so each handle is tested
        // again here. A camera with a `raycastRect` ignores points outside it.
        if (!camera || (camera->raycastRect && !Contains(*camera->raycastRect, screenPoint))) continue;
        const Camera& eye = *camera->GetRayCamera();
        const Ray ray = eye.ScreenPointToRay(Vector3(screenPoint, 0));
        const LayerMask layers = camera->GetCamera()->cullingMask;
        for (const RaycastHit& hit : Physics::RaycastAll(ray, eye.farClip - eye.nearClip, layers)) {
            if (!hit.collider) continue;
            GameObject& object = hit.collider->GetGameObject();
            const std::optional<Rank> rank = RankOf(object, hit.point, *camera);
            // Panel depth decides first: panel 2 with widget 1 beats panel 1 with widget 50. On
            // equal rank the earlier hit stays, which favours the camera of greater depth.
            if (!rank || (top && *rank <= topRank)) continue;
            top = Hit{object, camera, hit.point};
            topRank = *rank;
        }
    }
    return top;
}

std::optional<Vector3> UICamera::GetPointOn(const Transform& plane) {
    // During a press the camera it began in is kept, so a drag does not jump to another camera's
    // view.
    const Handle<UICamera> camera = currentTouch && currentTouch->pressedCam ? currentTouch->pressedCam : GetFirst();
    const Handle<Camera> eye = camera ? camera->GetRayCamera() : Handle<Camera>();
    if (!eye) return std::nullopt;
    const Ray ray = eye->ScreenPointToRay(Vector3(lastEventPosition, 0));
    const Vector3 normal = plane.GetForward();
    const float slope = glm::dot(ray.direction, normal);
    // The ray runs along the plane and meets it at no single point; dividing by the slope would be
    // meaningless.
    if (std::abs(slope) < std::numeric_limits<float>::epsilon()) return std::nullopt;
    // The distance along the ray: from z = -10 looking along +z, a plane at z = 5 facing the same
    // way gives 15 / 1 = 15.
    return ray.GetPoint(glm::dot(plane.GetPosition() - ray.origin, normal) / slope);
}

}  // namespace ferro
