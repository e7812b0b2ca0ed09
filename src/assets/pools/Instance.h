#pragma once

#include <optional>

#include "core/ObjectPool.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Animator;
class BoxCollider;
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;

/// Wraps one scene object and remembers the components it was asked for. Without an object, or once that has been
/// destroyed, every operation does nothing. It does not own the object. Main thread only.
class Instance : public PooledRecord {
public:
    /// What GetBoneIDByName answers for a name that no bone has.
    static constexpr int kNoBone = 255;

    /// Wraps `go` and forgets what was remembered.
    virtual void Cast(Handle<GameObject> go, bool destroyOldObject);
    /// Lets go of the object and returns it.
    virtual Handle<GameObject> UnCast();
    /// On the object and below it. The walk does not go below an object that has the layer already.
    virtual void SetLayer(int layer) { SetLayer(mObject, layer); }
    static void SetLayer(Handle<GameObject> object, int layer);
    void Reset() override { Instance::UnCast(); }
    virtual void Dispose() {}
    /// Puts `go` in the place of the object, which is returned. A `go` that is rotated keeps its rotation.
    virtual Handle<GameObject> ReplaceInstanceObject(Handle<GameObject> go);

    Handle<GameObject> InstanceObject() const { return mObject; }
    /// Changes neither the transform nor what is remembered.
    void SetInstanceObject(Handle<GameObject> go) { mObject = go; }
    Handle<Transform> GetTransform() const { return mTransform; }
    bool Empty() const { return !mObject; }
    /// The object's own flag.
    bool IsActive() const { return mObject && mObject->IsActiveSelf(); }

    Vector3 Pos() const { return mTransform ? mTransform->GetPosition() : Vector3(); }
    void SetPos(Vector3 position);
    void SetLocalPos(Vector3 position);

    /// Takes away the local rotation, and keeps the size in the world.
    void Parent(Handle<Transform> parent, Vector3 offset = {});
    /// The same, but the local rotation stays as it was.
    void ParentReserveRotation(Handle<Transform> parent, Vector3 offset);
    /// Like Parent, with a local scale of one.
    void ParentFixedScale(Handle<Transform> parent, Vector3 offset);
    /// Keeps the pose in the world.
    void UnParent();

    /// On the object itself, active or not.
    template <class T>
    Handle<T> GetComponent() const {
        return mObject ? mObject->GetComponent<T>() : nullptr;
    }

    /// The object's own, else the first among its active children.
    Handle<SkinnedMeshRenderer> Renderer();
    /// The same search. The object's own is set to skip posing while unseen, a child's to animate always.
    Handle<Animator> ObjAnimation();
    Handle<BoxCollider> Boxcollider();
    void SetBoxcollider(Handle<BoxCollider> collider) { mCache.boxCollider = collider; }

    // These lists are made once for an object, so entries may have died since. They last until the next Cast or UnCast.

    /// The object's own alone, else all below it, active or not.
    const std::vector<Handle<MeshRenderer>>& MeshRenders();
    /// At and below the object, active or not.
    const std::vector<Handle<ferro::Renderer>>& Renders();
    /// The object's transform and the active ones below it, depth first.
    const std::vector<Handle<Transform>>& Bones();

    int GetBoneIDByName(std::string_view name);
    Handle<Transform> GetBoneByName(std::string_view name);

protected:
    Handle<GameObject> mObject;
    Handle<Transform> mTransform;

private:
    struct Cache {
        Handle<SkinnedMeshRenderer> render;
        Handle<Animator> animation;
        Handle<BoxCollider> boxCollider;
        std::optional<std::vector<Handle<MeshRenderer>>> meshRenders;
        std::optional<std::vector<Handle<ferro::Renderer>>> renders;
        std::optional<std::vector<Handle<Transform>>> bones;
    };

    void Hold(Handle<GameObject> go);
    std::optional<int> FindBone(std::string_view name);

    Cache mCache;
};

}  // namespace ferro
