/*
 * Builds UI objects, fits their colliders, and looks up cameras and depths. New objects take the
 * layer of their parent; AddChildComp and CreateUI's camera go through the AddChild that takes a
 * name, while copies of prefabs are placed by Adopt. AddWidgetCollider leaves the fitting to
 * UpdateWidgetCollider, which can also be called alone when sizes change. The only state kept
 * between calls is the two built-in textures, made on first use and then shared by all callers.
 */
#include "ui/toolkit/WexoTools.h"

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

/// How far the UI camera sees to either side of the root, in world units. Scroll lists lie at depths of their own.
constexpr float kCameraReach = 100;

// The stripes' period equals the side, so the tiles join without a seam: at x = 15, y = 0 the sum
// is 15, which is shaded, and the next tile begins at 0, white, just as 16 would be.
Ref<Texture2D> MakeStripes() {
    constexpr int kSide = 16;
    constexpr Color kShade{0.8f, 0.8f, 0.8f};
    const Ref<Texture2D> texture = MakeAsset<Texture2D>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) texture->SetPixel(x, y, (x + y) % kSide < kSide / 2 ? Color::White() : kShade);
    }
    texture->SetWrap(TextureWrap::Repeat);
    return texture;
}

}  // namespace

Vector2 WexoTools::GetScreenSize() {
    return {Screen::GetWidth(), Screen::GetHeight()};
}

Handle<GameObject> WexoTools::AddChild(Handle<GameObject> parent, std::string name) {
    const Handle<GameObject> child = GameObject::Create(std::move(name), parent ? &parent->GetTransform() : nullptr);
    if (parent) child->SetLayer(parent->GetLayer());
    return child;
}

Handle<GameObject> WexoTools::AddChild(Handle<GameObject> parent, const GameObject& prefab) {
    const Handle<GameObject> child = Instantiate(prefab, parent ? &parent->GetTransform() : nullptr);
    if (child && parent) Adopt(parent, *child);
    // Comes last, so that a copy that starts out inactive already has its place and layer when it
    // wakes.
    if (child) child->SetActive(true);
    return child;
}

Handle<Component> WexoTools::AddChildComp(const TypeInfo& type, Handle<GameObject> parent) {
    // A type named UISprite gives a child named "Sprite".
    std::string_view name = type.GetName();
    if (name.starts_with("UI")) name.remove_prefix(2);
    const Handle<GameObject> child = AddChild(parent, std::string(name));
    try {
        return child->AddComponent(type);
    } catch (const std::exception&) {
        // Without this, a failed AddComponent would leave an empty child in the scene. The caller
        // still gets the exception.
        DestroyImmediate(child);
        throw;
    }
}

// Without a parent the child becomes a root and keeps its layer, but its pose is reset all the
// same.
void WexoTools::Adopt(Handle<GameObject> parent, GameObject& child) {
    child.GetTransform().SetLocalPose({}, {}, Vector3(1));
    if (parent) child.SetLayer(parent->GetLayer());
    child.GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
}

void WexoTools::SetChildLayer(Transform& parent, int layer) {
    for (const Transform* child : parent.GetChildren()) child->GetGameObject().SetLayerWithChildren(layer);
}

// A collider that is already there keeps its trigger setting, and its widget is not told to resize
// it from now on; it is only fitted once.
Handle<BoxCollider> WexoTools::AddWidgetCollider(GameObject& object, bool considerInactive) {
    Handle<BoxCollider> box = object.GetComponent<BoxCollider>();
    if (!box) {
        box = object.AddComponent<BoxCollider>();
        box->SetTrigger(true);
        if (const Handle<UIWidget> widget = object.GetComponent<UIWidget>()) widget->autoResizeBoxCollider = true;
    }
    UpdateWidgetCollider(object, considerInactive);
    return box;
}

void WexoTools::UpdateWidgetCollider(GameObject& object, bool considerInactive) {
    // A widget on the object itself decides its size alone; `considerInactive` matters only for
    // the bounds of the widgets below.
    if (const Handle<UIWidget> widget = object.GetComponent<UIWidget>()) return widget->ResizeCollider();
    if (const Handle<BoxCollider> box = object.GetComponent<BoxCollider>()) {
        const Bounds bounds = WexoMath::CalculateRelativeWidgetBounds(object.GetTransform(), considerInactive);
        box->SetCenter(bounds.center);
        box->SetSize({Vector2(bounds.GetSize()), 0});
    }
}

int WexoTools::CalculateNextDepth(Handle<GameObject> object) {
    // Starting at -1 gives 0 when no widget is found, and also keeps the result from going below 0
    // when all depths are negative.
    int deepest = -1;
    if (!object) return 0;
    object->ForEachComponentInChildren<UIWidget>(
        Inactive::Skip, [&](const UIWidget& widget) { deepest = std::max(deepest, widget.GetDepth()); });
    // Adding one to INT_MAX would overflow, so the greatest depth is returned as it is.
    return deepest == INT_MAX ? deepest : deepest + 1;
}

Handle<UIRoot> WexoTools::CreateUI(int layer) {
    const Handle<GameObject> object = GameObject::Create("UI Root");
    object->SetLayer(layer);
    const Handle<UIRoot> root = object->AddComponent<UIRoot>();
    object->AddComponent<UIPanel>();

    // Both the backdrop and the depth are read before the new camera is added, or it would count
    // itself. Other cameras at depths 0 and 3 put this one at 4; with none it gets 0.
    const bool hasBackdrop = !Camera::GetAll().empty();
    float depth = -1;
    for (const Handle<Camera>& other : Camera::GetAll()) depth = std::max(depth, other->depth);

    const Handle<Camera> camera = AddChildComp<Camera>(object);
    // Over other cameras only the depth is cleared, so that their picture stays visible behind the
    // UI.
    camera->clearMode = hasBackdrop ? ClearMode::DepthOnly : ClearMode::SolidColor;
    camera->cullingMask = Layers::MaskOf(layer);
    camera->depth = depth + 1;
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->nearClip = -kCameraReach;
    camera->farClip = kCameraReach;
    camera->GetGameObject().AddComponent<UICamera>();
    return root;
}

Handle<Camera> WexoTools::FindCameraForLayer(int layer) {
    // Takes a null camera too, so the main root or the main camera may be missing. If nothing sees
    // the layer, the result is null.
    const auto sees = [&](Handle<Camera> camera) { return camera && Layers::Contains(camera->cullingMask, layer); };
    if (const Handle<UIRoot> root = UIRoot::ActiveMainRoot(); root && sees(root->GetCamera())) return root->GetCamera();
    if (sees(Camera::GetMain())) return Camera::GetMain();
    const auto found = std::ranges::find_if(Camera::GetAll(), sees);
    return found == Camera::GetAll().end() ? nullptr : *found;
}

Ref<Texture2D> WexoTools::SpriteTexture() {
    // The reference is to a heap object that is never deleted, so no destructor touches the
    // texture while the program exits.
    static auto& texture = *new Ref<Texture2D>();
    if (!texture) texture = Texture2D::CreateSolid(Color::White());
    return texture;
}

Ref<Texture2D> WexoTools::SpriteStripTexture() {
    static auto& texture = *new Ref<Texture2D>();
    // Kept in the same way as the plain texture: made on the first call, and again should the
    // reference be empty.
    if (!texture) texture = MakeStripes();
    return texture;
}

}  // namespace ferro
