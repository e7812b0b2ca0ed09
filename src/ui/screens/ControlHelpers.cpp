/*
 * Answers questions about the event camera and the screen from the static state of the toolkit,
 * and finds labels and buttons by the name of a child object. It keeps no state, so each call
 * reads the current values. Both lookups go through one template, which finds the child first and
 * then its component.
 */
#include "ui/screens/ControlHelpers.h"

#include "platform/engine/render/Camera.h"
#include "shell/util/SceneHelpers.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIButton.h"

namespace ferro {
namespace {

template <class T>
Handle<T> GetChildComponent(GameObject* go, std::string_view name) {
    const Handle<GameObject> child = SceneHelpers::GetChild(go, name);
    // An unknown name gives an empty handle, so callers have to test the result before they use
    // it.
    return child ? child->GetComponent<T>() : Handle<T>();
}

}  // namespace

Vector3 ControlHelpers::GetLastWorldPosition() {
    return UICamera::lastWorldPosition;
}

Vector2 ControlHelpers::GetLastTouchPosition() {
    return UICamera::lastEventPosition;
}

void ControlHelpers::SetUICameraDebug(bool on) {
    // Without a UI camera, or without a UICamera component on it, the call has no effect.
    if (!UIHelper::uiCamera) return;
    if (const Handle<UICamera> events = UIHelper::uiCamera->GetComponent<UICamera>()) events->debug = on;
}

void ControlHelpers::GetScreenSize(float& width, float& height) {
    width = WexoTools::GetScreenSize().x;
    height = WexoTools::GetScreenSize().y;
}

Handle<UILabel> ControlHelpers::GetChildUILabel(GameObject* go, std::string_view name) {
    return GetChildComponent<UILabel>(go, name);
}

Handle<UIButton> ControlHelpers::GetChildUIButton(GameObject* go, std::string_view name) {
    return GetChildComponent<UIButton>(go, name);
}

}  // namespace ferro
