#pragma once

#include "platform/engine/scene/Transform.h"

namespace ferro {

class Template;

/// Whether a search also looks at inactive objects. The object where it begins always counts.
enum class Inactive : bool { Skip, Include };

/// Whether a message that nobody takes is logged as an error.
enum class Receiver { Required = 0, Optional = 1 };

/// A node of the scene: a name, a transform and components. The scene owns it until it is destroyed.
class GameObject final : public Object {
    FERRO_OBJECT(GameObject, Object);

public:
    /// A new active object at the origin of `parent`, or a root.
    static Handle<GameObject> Create(std::string name = "New Game Object", Handle<Transform> parent = {});

    /// An active object by its name or by a path of names; a leading "/" ties the path to a root.
    static Handle<GameObject> Find(std::string_view path);
    static Handle<GameObject> FindWithTag(std::string_view tag);

    const std::string& GetName() const override { return mName; }
    void SetName(std::string name) override { mName = std::move(name); }
    const std::string& GetTag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    int GetLayer() const { return mLayer; }
    /// These log and ignore a number that is no layer.
    void SetLayer(int layer);
    void SetLayerWithChildren(int layer);

    Transform& GetTransform() const { return *mTransform; }
    Asset* GetOwningAsset() override;

    /// Its own flag.
    bool IsActiveSelf() const { return mActiveSelf; }
    /// Its own flag and those of all its ancestors. Never true inside a template.
    bool IsActiveInHierarchy() const { return mActiveInHierarchy; }
    /// The components' callbacks run inside this call, a parent's before its children's.
    void SetActive(bool active);

    /// Lets the whole tree that this object lies in survive scene changes.
    void KeepAcrossScenes();
    bool IsKeptAcrossScenes() const;

    /// On an active object OnCreate and OnEnable run inside this call, so the result may already be dead.
    /// Throws for a type that is no component, or that cannot be made.
    Handle<Component> AddComponent(const TypeInfo& type);
    template <class T>
    Handle<T> AddComponent() {
        return As<T>(AddComponent(T::StaticType()));
    }
    template <class T>
    Handle<T> GetOrAddComponent() {
        const Handle<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }

    /// The first component of that type or of a derived one.
    Handle<Component> GetComponent(const TypeInfo& type) const;
    Handle<Component> GetComponent(std::string_view typeName) const;
    /// On this object, and then depth first below it.
    Handle<Component> GetComponentInChildren(const TypeInfo& type, Inactive inactive = Inactive::Skip) const;
    /// On this object, and then upwards.
    Handle<Component> GetComponentInParent(const TypeInfo& type, Inactive inactive = Inactive::Skip) const;

    template <class T>
    Handle<T> GetComponent() const {
        return As<T>(GetComponent(T::StaticType()));
    }
    template <class T>
    Handle<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return As<T>(GetComponentInChildren(T::StaticType(), inactive));
    }
    template <class T>
    Handle<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return As<T>(GetComponentInParent(T::StaticType(), inactive));
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        std::vector<Handle<T>> found;
        for (Component* component : mComponents) {
            if (T* match = Cast<T>(component)) found.emplace_back(match);
        }
        return found;
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<Handle<T>> found;
        ForEachComponentInChildren<T>(inactive, [&](T& component) { found.emplace_back(component); });
        return found;
    }

    /// The same walk without a list. `visit` must not add, move or destroy anything in this tree.
    template <class T, class Visit>
    void ForEachComponentInChildren(Inactive inactive, const Visit& visit) const {
        for (Component* component : mComponents) {
            if (T* match = Cast<T>(component)) visit(*match);
        }
        for (const Transform* child : mTransform->GetChildren()) {
            const GameObject& object = child->GetGameObject();
            if (inactive == Inactive::Include || object.mActiveSelf)
                object.ForEachComponentInChildren<T>(inactive, visit);
        }
    }

    /// The transform first, then the others in the order of adding.
    const std::vector<Component*>& GetAllComponents() const { return mComponents; }

    /// Calls the method that each component declares under that name. An inactive object takes no messages.
    void SendMessage(std::string_view name, const MessageValue& value = {}, Receiver receiver = Receiver::Required);

private:
    friend class Component;
    friend class ObjectTree;
    friend class Scene;
    friend class Template;
    friend class Transform;

    static constexpr size_t kNoRoot = SIZE_MAX;

    /// Inactive and in no tree yet, so that nothing is called back while it is filled.
    explicit GameObject(std::string name);

    template <class T>
    static Handle<T> As(Handle<Component> component) {
        return static_cast<T*>(component.Get());
    }

    Component& Attach(const TypeInfo& type);
    void AttachTo(Transform* parent) { mTransform->Attach(parent); }
    void RefreshActivity();
    void SpreadActivity(bool parentActive, std::vector<Component*>& affected);
    void DestroyComponent(Component& component);
    void DestroyChildren();
    void TearDown() override;

    std::string mName;
    std::string mTag = "Untagged";
    Transform* mTransform;
    std::vector<Component*> mComponents;  ///< Owned until they go to Disposal.
    Template* mTemplate = nullptr;        ///< Set on a template's root.
    size_t mRootIndex = kNoRoot;
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mKeptAcrossScenes = false;  ///< Counts on a root.
};

/// A deep copy of an object and all below it, named with "(Clone)" appended. References inside the tree lead to the
/// copies; assets are shared. The copy keeps the original's local pose, and its callbacks run inside this call.
Handle<GameObject> Instantiate(const GameObject& original, Handle<Transform> parent = {});

}  // namespace ferro
