/*
 * Projects the position of a scene target into the world of the UI and moves the object there.
 * Follow does this through Project, whose matrices are computed once per frame and shared by all
 * followers. Once the target is gone, Follow counts down to destroying the object instead.
 */
#include "ui/widgets/UIFollowTarget.h"

#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

/// Far outside what the UI camera sees.
constexpr float kHiddenZ = -100000;
// The square of a distance of 0.001.
constexpr float kLeastSquaredMove = 0.000001f;

struct SharedProjection {
    int frame = -1;
    Matrix4x4 worldToGameCamera;
    Matrix4x4 mx;  ///< From the scene's world into that of the UI.
};

SharedProjection gProjection;

Vector3 Project(Vector3 point, const Camera& game, const Camera& ui) {
    // Stores this frame's number and compares the one before in a single step, so the first call
    // in a frame computes and later ones reuse.
    if (std::exchange(gProjection.frame, Time::GetFrameCount()) != Time::GetFrameCount()) {
        gProjection.worldToGameCamera = game.GetWorldToCamera();
        // Read from the right: from the scene's world into the game camera's clip space, then back
        // out through the UI camera.
        gProjection.mx =
            Inverse(ui.GetProjection() * ui.GetWorldToCamera()) * (game.GetProjection() * game.GetWorldToCamera());
    }
    // Not by the projected z, which wraps round behind a perspective camera.
    const bool isBehind = MultiplyPointAffine(gProjection.worldToGameCamera, point).z >= 0;
    const Vector2 place = MultiplyPoint(gProjection.mx, point);
    // In the camera's plane the projection can divide by zero; (0, 0) then keeps infinities and
    // NaN out of the transform. A camera looks along its negative z, so a point 5 ahead has z -5
    // and shows, and one 5 behind has 5 and is hidden.
    return {std::isfinite(place.x + place.y) ? place : Vector2(), isBehind ? kHiddenZ : 0};
}

}  // namespace

FERRO_DESCRIBE(UIFollowTarget) {
    type.Field<&UIFollowTarget::target>("target")
        .Field<&UIFollowTarget::gameCamera>("gameCamera")
        .Field<&UIFollowTarget::uiCamera>("uiCamera")
        .Field<&UIFollowTarget::delayTime>("delayTime");
}

void UIFollowTarget::Create(Handle<Transform> src, Handle<Transform> tar, std::optional<bool> threeDMode) {
    if (!src || !tar) return;
    if (const Handle<UIWidget> widget = src->GetComponent<UIWidget>()) {
        widget->SetFollowTarget(tar, false);
        if (threeDMode) widget->threeDMode = *threeDMode;
    } else {
        src->GetGameObject().GetOrAddComponent<UIFollowTarget>()->target = tar;
    }
}

void UIFollowTarget::OnStart() {
    if (!target) {
        BLog::LogError("Expected to have 'target' set to a valid transform");
        SetEnabled(false);
    } else if (!gameCamera) {
        gameCamera = Camera::GetMain();
    }
    Follow();
}

void UIFollowTarget::TakeUICamera() {
    uiCamera = UIHelper::uiCamera;
    // Puts the object on the camera's layer, which a camera assigned from outside does not do.
    if (uiCamera) GetGameObject().SetLayerWithChildren(uiCamera->GetGameObject().GetLayer());
}

void UIFollowTarget::Follow() {
    if (!target) {
        if (!deleteTime) deleteTime = ClientRoot::GlobalNowTime;
        // Found missing at second 10 with a delay of 2, the object goes in the first frame after
        // 12.
        if (ClientRoot::GlobalNowTime - *deleteTime > delayTime) Destroy(GetGameObject());
        return;
    }
    if (!uiCamera) TakeUICamera();
    if (!gameCamera) {
        gameCamera = Camera::GetMain();
        // A camera found here is used from the next call on.
        return;
    }
    if (!uiCamera) return;
    const Vector3 pos = Project(target->GetPosition(), *gameCamera, *uiCamera);
    if (glm::dot(pos - lastPos, pos - lastPos) <= kLeastSquaredMove) return;
    GetTransform().SetPosition(pos);
    lastPos = pos;
}

}  // namespace ferro
