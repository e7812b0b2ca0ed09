#pragma once

#include <array>

#include "platform/engine/scene/Object.h"

namespace ferro {

class GameObject;
class Transform;

/// A part of a scene object, made by GameObject::AddComponent. Its constructor runs before it has an object.
class Component : public Object {
    FERRO_OBJECT(Component, Object);

public:
    GameObject& GetGameObject() const { return *mGameObject; }
    Transform& GetTransform() const { return *mTransform; }

    const std::string& GetName() const final;
    void SetName(std::string name) final;
    Asset* GetOwningAsset() final;

    bool IsEnabled() const { return mEnabled; }
    /// OnEnable or OnDisable runs inside this call if the object is active.
    void SetEnabled(bool enabled);
    /// True from OnEnable until OnDisable.
    bool IsActiveAndEnabled() const { return mRunning; }

    /// The first component of that type on the same object.
    Handle<Component> GetComponent(const TypeInfo& type) const;
    template <class T>
    Handle<T> GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()).Get());
    }

    // The engine's callbacks; override them privately. An exception that leaves one is logged.

    /// Once, when the object is first active, whether or not the component is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first of the three per-frame callbacks.
    virtual void OnStart() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    /// After routines and animation, before drawing.
    virtual void OnLateFrame() {}
    /// The camera of this object is about to choose what it draws.
    virtual void OnPreCull() {}
    /// A camera is about to draw the renderer of this object.
    virtual void OnWillRender() {}
    /// The camera of this object has drawn the scene.
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    /// Only for a component that had its OnCreate. The object and its children are still there.
    virtual void OnDestroy() {}

    /// Makes one of the callbacks, as the engine does.
    void Invoke(void (Component::*callback)());

protected:
    Component() = default;

private:
    friend class Behaviour;
    friend class ComponentSchedule;
    friend class GameObject;

    enum class Stage : uint8_t { New, Creating, Created, Started, Finished };
    static constexpr uint32_t kNotListed = UINT32_MAX;

    /// Makes the callbacks that bring the component in line with its flag and its object. Harmless when it is.
    void Reconcile();
    void Finish();
    void TearDown() final;

    GameObject* mGameObject = nullptr;
    Transform* mTransform = nullptr;
    std::array<uint32_t, 3> mListPositions = {kNotListed, kNotListed, kNotListed};
    Stage mStage = Stage::New;
    bool mEnabled = true;
    bool mRunning = false;
    bool mHasRoutines = false;
};

}  // namespace ferro
