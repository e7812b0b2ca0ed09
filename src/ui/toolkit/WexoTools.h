#pragma once

#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class BoxCollider;
class Camera;
class Texture2D;
class UIRoot;

/// Helpers for building UI objects.
class WexoTools {
public:
    /// In pixels.
    static Vector2 GetScreenSize();

    /// A new object at the origin of `parent`, on its layer. Without a parent, a root.
    static Handle<GameObject> AddChild(Handle<GameObject> parent, std::string name = "GameObject");
    /// An active copy of `prefab`, likewise, with unit scale and no rotation.
    static Handle<GameObject> AddChild(Handle<GameObject> parent, const GameObject& prefab);
    /// A component on a new child that is named after its class, less a leading "UI".
    static Handle<Component> AddChildComp(const TypeInfo& type, Handle<GameObject> parent);
    template <class T>
    static Handle<T> AddChildComp(Handle<GameObject> parent) {
        return Cast<T>(AddChildComp(T::StaticType(), parent));
    }
    /// Moves `child` to the origin of `parent`, with unit scale and no rotation, and onto its layer.
    static void Adopt(Handle<GameObject> parent, GameObject& child);
    /// Of everything below `parent`, but not of `parent` itself.
    static void SetChildLayer(Transform& parent, int layer);

    /// Gives the object a box collider unless it has one, and fits it to the widget there, whose size it then follows,
    /// or else to the widgets below.
    static Handle<BoxCollider> AddWidgetCollider(GameObject& object, bool considerInactive = false);
    /// Only fits the collider that is there.
    static void UpdateWidgetCollider(GameObject& object, bool considerInactive = false);

    /// One more than the greatest depth of the active widgets at and below `object`; 0 without any.
    static int CalculateNextDepth(Handle<GameObject> object);

    /// A new "UI Root" with a UIRoot and a UIPanel, and below it "Camera", an orthographic event camera for the layer.
    static Handle<UIRoot> CreateUI(int layer);
    /// The main root's camera if it sees the layer, or else the main camera, or else any.
    static Handle<Camera> FindCameraForLayer(int layer);

    /// Built-in textures: plain white, and diagonal stripes that repeat.
    static Ref<Texture2D> SpriteTexture();
    static Ref<Texture2D> SpriteStripTexture();
};

}  // namespace ferro
