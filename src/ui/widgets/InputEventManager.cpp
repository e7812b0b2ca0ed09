/*
 * Relays the UI events of one screen-covering widget to script functions. GetInstance checks on
 * each call that the widget exists and was sized for the present screen; Init wires its listener
 * to the functions once for each widget made. OnUpdate and GetHitTerrianPos stand apart from this:
 * one watches the Escape key, the other casts a ray at the terrain.
 */
#include "ui/widgets/InputEventManager.h"

#include "core/CommonConst.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "shell/bridge/PlatformSDK.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int kDispatcherDepth = -999;
constexpr float kDispatcherScreens = 2;

}  // namespace

InputEventManager& InputEventManager::GetInstance() {
    InputEventManager& instance = Immortal<InputEventManager>();
    instance.KeepDispatcher();
    return instance;
}

void InputEventManager::KeepDispatcher() {
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    const Vector2 screen = WexoTools::GetScreenSize();
    if (!root || (SceneEventDispatcher && screen == mCoveredScreen)) return;
    if (!SceneEventDispatcher) {
        SceneEventDispatcher = WexoTools::AddChildComp<UIWidget>(root->GetGameObject());
        SceneEventDispatcher->SetName("SceneEventDispatcher");
        SceneEventDispatcher->SetDepth(kDispatcherDepth);
        Init();
    }
    // On a small screen a pixel is more than two units.
    const float unitsPerPixel = root->GetPixelSizeAdjustment(RoundToInt(screen.y));
    // At 1920 by 1080 with one unit to a pixel the factor is 2, which gives 3840 by 2160; with 2.5
    // units to a pixel it is 2.5.
    const Vector2 size = screen * std::max(kDispatcherScreens, unitsPerPixel);
    SceneEventDispatcher->SetDimensions(CeilToInt(size.x), CeilToInt(size.y));
    WexoTools::AddWidgetCollider(SceneEventDispatcher->GetGameObject());
    mCoveredScreen = screen;
}

void InputEventManager::Init() {
    // A static, so the reference outlives this call and each handler reads the position as it
    // stands when its event comes. The handlers also reach the script functions through this, so
    // one that is set later is used.
    const Vector2& position = UICamera::lastEventPosition;
    UIEventListener& relay = *UIEventListener::Get(SceneEventDispatcher->GetGameObject());
    relay.onClick = [&](Handle<GameObject>) { onClick(position); };
    relay.onPress = [&](Handle<GameObject>, bool pressed) { (pressed ? onPress : onRelease)(position); };
    relay.onDragStart = [&](Handle<GameObject>) { onDragStart(position); };
    relay.onDrag = [&](Handle<GameObject>, Vector2 delta) { onDrag(position, delta); };
    relay.onDragEnd = [&](Handle<GameObject>) { onDragEnd(position); };
    relay.onScroll = [&](Handle<GameObject>, float delta) { onScroll(delta); };
}

void InputEventManager::OnUpdate(float /*deltaTime*/) {
    if (Input::WasKeyReleased(KeyCode::Escape)) PlatformSDK::GetInstance().CallPlatformFunc("ExitDialog", "", "");
}

Vector3 InputEventManager::getTouchPos() const {
    return {UICamera::lastEventPosition, 0};
}

Vector3 InputEventManager::GetHitTerrianPos(Vector3 pos) {
    const Handle<Camera> camera = Camera::GetMain();
    if (!camera) return {};
    const std::optional<RaycastHit> hit =
        Physics::Raycast(camera->ScreenPointToRay(pos), Physics::kUnlimited, Layers::MaskOf(CommonConst::TerrainLayer));
    // A miss and a hit at the origin both return zero; this flag tells them apart.
    m_isCanReach = hit.has_value();
    return hit ? hit->point : Vector3();
}

}  // namespace ferro
