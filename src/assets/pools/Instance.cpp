/*
 * Wraps one scene object: swaps it, places it under parents and looks up its components on first
 * use. Cast and UnCast go through Hold, which sets the object and its transform together and
 * empties the cache. Single components are searched for again while the cached handle is empty,
 * whereas a list is kept even when it came out empty. Bone ids are positions in the list of Bones.
 */
#include "assets/pools/Instance.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

constexpr float kUnrotatedDegrees = 0.001f;

template <class T>
const std::vector<Handle<T>>& Collect(std::optional<std::vector<Handle<T>>>& list, Handle<GameObject> root,
                                      Inactive inactive) {
    // Without an object nothing is stored, and callers get this shared empty list instead of a
    // reference into the cache.
    static const std::vector<Handle<T>> kNone;
    if (!list && root) list = root->GetComponentsInChildren<T>(inactive);
    return list ? *list : kNone;
}

}  // namespace

void Instance::Hold(Handle<GameObject> go) {
    mObject = go;
    mTransform = go ? &go->GetTransform() : nullptr;
    mCache = {};
}

void Instance::Cast(Handle<GameObject> go, bool destroyOldObject) {
    // UnCast is virtual and runs before the object is destroyed, so an override still finds it
    // alive.
    if (destroyOldObject && mObject) Destroy(UnCast());
    Hold(go);
}

Handle<GameObject> Instance::UnCast() {
    const Handle<GameObject> held = mObject;
    Hold({});
    return held;
}

void Instance::SetLayer(Handle<GameObject> object, int layer) {
    if (!object || object->GetLayer() == layer) return;
    object->SetLayer(layer);
    for (const Transform* child : object->GetTransform().GetChildren()) SetLayer(child->GetGameObject(), layer);
}

Handle<GameObject> Instance::ReplaceInstanceObject(Handle<GameObject> go) {
    if (!mObject) {
        Cast(go, false);
        return {};
    }

    const Transform& place = mObject->GetTransform();
    const Handle<Transform> parent = place.GetParent();
    const Vector3 position = place.GetLocalPosition();
    const Quaternion rotation = place.GetLocalRotation();
    const Vector3 scale = place.GetLocalScale();
    const Handle<GameObject> old = UnCast();
    Cast(go, false);
    if (!go) return old;

    Transform& transform = go->GetTransform();
    // A go with angles of (0, 0, 0) takes over the old rotation, while one with (0, 90, 0) keeps
    // its own. Position and scale come from the old object either way.
    const bool unrotated = glm::all(glm::lessThan(transform.GetLocalEulerAngles(), Vector3(kUnrotatedDegrees)));
    transform.SetParent(parent, false);
    transform.SetLocalPose(position, unrotated ? rotation : transform.GetLocalRotation(), scale);
    return old;
}

void Instance::SetPos(Vector3 position) {
    if (mTransform) mTransform->SetPosition(position);
}

void Instance::SetLocalPos(Vector3 position) {
    if (mTransform) mTransform->SetLocalPosition(position);
}

void Instance::Parent(Handle<Transform> parent, Vector3 offset) {
    ParentReserveRotation(parent, offset);
    if (mTransform) mTransform->SetLocalRotation({});
}

void Instance::ParentReserveRotation(Handle<Transform> parent, Vector3 offset) {
    Transform* const transform = mTransform.Get();
    if (!transform) return;
    // SetParent keeps the pose in the world and so changes the local rotation. An unparented
    // object turned by 30 degrees would get -60 under a parent turned by 90 about the same axis;
    // writing 30 back gives 120 in the world.
    const Quaternion rotation = transform->GetLocalRotation();
    transform->SetParent(parent);
    transform->SetLocalPosition(offset);
    transform->SetLocalRotation(rotation);
}

void Instance::ParentFixedScale(Handle<Transform> parent, Vector3 offset) {
    Parent(parent, offset);
    // Must follow Parent: under a parent of scale 2, an unparented object of scale 1 has a local
    // scale of 0.5 by then.
    if (mTransform) mTransform->SetLocalScale(Vector3(1));
}

void Instance::UnParent() {
    if (mTransform) mTransform->SetParent({});
}

Handle<SkinnedMeshRenderer> Instance::Renderer() {
    if (!mCache.render && mObject) mCache.render = mObject->GetComponentInChildren<SkinnedMeshRenderer>();
    return mCache.render;
}

Handle<Animator> Instance::ObjAnimation() {
    if (mCache.animation || !mObject) return mCache.animation;
    mCache.animation = mObject->GetComponentInChildren<Animator>();
    // The mode is set only when the animator is looked up, so a caller's later change stays while
    // the cached handle lives.
    if (Animator* animator = mCache.animation.Get()) {
        const bool isOwn = &animator->GetGameObject() == mObject.Get();
        animator->SetCullingMode(isOwn ? AnimatorCulling::CullTransformUpdates : AnimatorCulling::AlwaysAnimate);
    }
    return mCache.animation;
}

Handle<BoxCollider> Instance::Boxcollider() {
    if (!mCache.boxCollider) mCache.boxCollider = GetComponent<BoxCollider>();
    return mCache.boxCollider;
}

const std::vector<Handle<MeshRenderer>>& Instance::MeshRenders() {
    if (!mCache.meshRenders) {
        // A list of one is stored here, which stops Collect from searching the children.
        if (const Handle<MeshRenderer> own = GetComponent<MeshRenderer>()) mCache.meshRenders.emplace(1, own);
    }
    return Collect(mCache.meshRenders, mObject, Inactive::Include);
}

const std::vector<Handle<Renderer>>& Instance::Renders() {
    return Collect(mCache.renders, mObject, Inactive::Include);
}

const std::vector<Handle<Transform>>& Instance::Bones() {
    return Collect(mCache.bones, mObject, Inactive::Skip);
}

std::optional<int> Instance::FindBone(std::string_view name) {
    const std::vector<Handle<Transform>>& bones = Bones();
    // A dead bone does not match but keeps its place, so the ids of the bones after it do not
    // shift.
    const auto found =
        std::ranges::find_if(bones, [&](Handle<Transform> bone) { return bone && bone->GetName() == name; });
    if (found == bones.end()) return std::nullopt;
    return static_cast<int>(found - bones.begin());
}

int Instance::GetBoneIDByName(std::string_view name) {
    return FindBone(name).value_or(kNoBone);
}

Handle<Transform> Instance::GetBoneByName(std::string_view name) {
    const std::optional<int> index = name.empty() ? std::nullopt : FindBone(name);
    return index ? Bones()[*index] : nullptr;
}

}  // namespace ferro
