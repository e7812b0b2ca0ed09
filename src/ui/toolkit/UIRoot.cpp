/*
 * Keeps the list of enabled UI roots and scales each one so that its active height in units fills
 * the camera's view. GetActiveHeight does the choosing, from the screen size and the scaling
 * fields; the scale and the pixel size both follow from it or from the same clamp.
 */
#include "ui/toolkit/UIRoot.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int kLeastHeight = 2;

std::vector<Handle<UIRoot>>& Roots() {
    return Immortal<std::vector<Handle<UIRoot>>>();
}

}  // namespace

FERRO_DESCRIBE(UIRoot) {
    type.Field<&UIRoot::scalingStyle>("scalingStyle")
        .Field<&UIRoot::manualWidth>("manualWidth")
        .Field<&UIRoot::manualHeight>("manualHeight")
        .Field<&UIRoot::fitWidth>("fitWidth")
        .Field<&UIRoot::fitHeight>("fitHeight")
        .Field<&UIRoot::minimumHeight>("minimumHeight")
        .Field<&UIRoot::maximumHeight>("maximumHeight");
}

const std::vector<Handle<UIRoot>>& UIRoot::GetList() {
    return Roots();
}

Handle<UIRoot> UIRoot::ActiveMainRoot() {
    return Roots().empty() ? nullptr : Roots().front();
}

void UIRoot::OnEnable() {
    Roots().emplace_back(this);
    UpdateScale();
}

void UIRoot::OnDisable() {
    std::erase(Roots(), Handle<UIRoot>(this));
}

int UIRoot::ClampHeight(int screenHeight) const {
    // The minimum is applied last, so it wins if it exceeds the maximum. With the default limits a
    // height of 200 becomes 320, and 2000 becomes 1536.
    return std::max({std::min(screenHeight, maximumHeight), minimumHeight, kLeastHeight});
}

int UIRoot::GetActiveHeight() const {
    const Vector2 screen = WexoTools::GetScreenSize();
    if (scalingStyle == Scaling::Flexible) return ClampHeight(ToInteger(screen.y));

    // The height at which the manual width just fills the screen: 1280 on a 1024 by 768 screen
    // gives 960. Against a manual height of 720, fitting both takes 960 and fitting neither takes
    // 720.
    const int byWidth = RoundToInt(static_cast<double>(manualWidth) * screen.y / screen.x);
    int height = fitWidth ? byWidth : manualHeight;
    if (fitWidth == fitHeight) height = fitWidth ? std::max(byWidth, manualHeight) : std::min(byWidth, manualHeight);
    return std::max(height, kLeastHeight);
}

float UIRoot::GetPixelSizeAdjustment(int screenHeight) const {
    // Keeps the division below away from zero.
    screenHeight = std::max(screenHeight, kLeastHeight);
    const int units = scalingStyle == Scaling::Flexible ? ClampHeight(screenHeight) : GetActiveHeight();
    return static_cast<float>(units) / screenHeight;
}

float UIRoot::GetPixelSizeAdjustmentOf(Handle<GameObject> object) {
    const Handle<UIRoot> root = object ? object->GetComponentInParent<UIRoot>(Inactive::Include) : nullptr;
    return root ? root->GetPixelSizeAdjustment(ToInteger(WexoTools::GetScreenSize().y)) : 1;
}

Handle<Camera> UIRoot::GetCamera() const {
    if (!mCamera) mCamera = GetGameObject().GetComponentInChildren<Camera>();
    return mCamera;
}

void UIRoot::UpdateScale() {
    // An orthographic size of 1 shows 2 world units from bottom to top, so 720 units are scaled by
    // 2/720.
    GetTransform().SetLocalScale(Vector3(2.f / GetActiveHeight()));
}

}  // namespace ferro
