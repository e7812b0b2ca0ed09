#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene/Handle.h"
#include "platform/engine/scene/TypeInfo.h"

namespace ferro {

class Asset;

/// Base of scene objects, components and assets. Main thread only.
///
/// A destroyed object's memory is freed only between frames, so `this` and references survive any callback.
/// To keep an object beyond the current call, hold a Handle, or a Ref for an asset.
class Object : public Tracked {
public:
    ~Object() override;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const = 0;

    template <class T>
    bool Is() const {
        return GetType().IsA(T::StaticType());
    }

    /// A component has the name of its scene object.
    virtual const std::string& GetName() const = 0;
    virtual void SetName(std::string name) = 0;

    /// What must be held for this object to stay: an asset itself, the template of a template's part, or null.
    virtual Asset* GetOwningAsset() = 0;

    /// True from the moment its destruction begins. Its handles work until its callbacks have run.
    bool IsBeingDestroyed() const { return mBeingDestroyed; }

    /// How many objects exist, counting destroyed ones whose memory is still held.
    static int GetCount();

protected:
    Object();

private:
    friend void DestroyImmediate(Handle<Object> object);
    friend class GameObject;

    /// Runs the callbacks of the object's end, retires it and hands its memory to the frame loop.
    virtual void TearDown() = 0;

    bool mBeingDestroyed = false;
};

/// Destroys at the end of the frame. An empty or dead handle is ignored, so twice is harmless.
void Destroy(Handle<Object> object);
/// Destroys at the end of the first frame that is `seconds` of game time later.
void Destroy(Handle<Object> object, float seconds);
/// Destroys inside this call, callbacks included.
void DestroyImmediate(Handle<Object> object);

/// Null when the object is not a `T`.
template <class T>
T* Cast(Object* object) {
    return object && object->Is<T>() ? static_cast<T*>(object) : nullptr;
}

template <class T, class U>
Handle<T> Cast(Handle<U> object) {
    return Cast<T>(object.Get());
}

}  // namespace ferro
