#pragma once

#include "core/ObjectPool.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// A pool of components that are a PooledObject, each on a scene object of its own that is inactive while it is idle.
/// Giving one back twice is ignored.
template <class T>
class FerroBehaviourPool : public ObjectPool<T> {
public:
    /// The scene objects are called `name` and hang under `parent`, which may be empty.
    bool Initialize(int minObjCount, int shrinkPoint, Handle<GameObject> parent, std::string name) {
        mParent = parent;
        mName = std::move(name);
        ObjectPool<T>::Initialize(minObjCount, shrinkPoint);
        return true;
    }

private:
    using Entry = typename ObjectPool<T>::Entry;

    Entry Construct() override {
        const Handle<GameObject> holder = GameObject::Create(mName, mParent ? &mParent->GetTransform() : nullptr);
        const Handle<T> component = holder->AddComponent<T>();
        component ? holder->SetActive(false) : Destroy(holder);
        return {component, nullptr};
    }

    void Release(Entry entry) override {
        if (entry.object) Destroy(entry.object->GetGameObject());
    }

    void OnRented(T& component) override { component.GetGameObject().SetActive(true); }
    void OnGivenBack(T& component) override { component.GetGameObject().SetActive(false); }
    void OnGivenBackTwice(int) override {}

    Handle<GameObject> mParent;
    std::string mName;
};

}  // namespace ferro
