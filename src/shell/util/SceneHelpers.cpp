/*
 * Passes transforms, ray casts, child lookups and camera projections between the engine and the
 * scripts. Vectors are taken apart into loose numbers on the way out and built from the arguments
 * on the way in, so a script that changes a position it was given must hand it to a setter to move
 * anything. GetControl finds its objects through GetChild, and both camera calls go through
 * Required before they touch the camera.
 */
#include "shell/util/SceneHelpers.h"

#include "core/BLog.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"

namespace ferro {
namespace {

Floats3 Spread(Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}

// Turns a nil from a script into an exception, where using the pointer directly would dereference
// null.
const Camera& Required(const Camera* camera) {
    if (!camera) throw std::invalid_argument("Camera expected, got nil");
    return *camera;
}

}  // namespace

Floats3 SceneHelpers::GetTransformPos(const Transform& trans) {
    return Spread(trans.GetPosition());
}

Floats3 SceneHelpers::GetTransformLocalPos(const Transform& trans) {
    return Spread(trans.GetLocalPosition());
}

Floats3 SceneHelpers::GetTransformLocalScale(const Transform& trans) {
    return Spread(trans.GetLocalScale());
}

Floats3 SceneHelpers::GetTransformEulerAngles(const Transform& trans) {
    return Spread(trans.GetEulerAngles());
}

Floats3 SceneHelpers::GetTransformForward(const Transform& trans) {
    return Spread(trans.GetForward());
}

Floats4 SceneHelpers::GetTransformRotation(const Transform& trans) {
    const Quaternion rotation = trans.GetRotation();
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

void SceneHelpers::SetTransformPos(Transform& trans, float x, float y, float z) {
    trans.SetPosition({x, y, z});
}

void SceneHelpers::SetTransformLocalPos(Transform& trans, float x, float y, float z) {
    trans.SetLocalPosition({x, y, z});
}

void SceneHelpers::SetTransformLocalScale(Transform& trans, float x, float y, float z) {
    trans.SetLocalScale({x, y, z});
}

void SceneHelpers::SetTransformRotation(Transform& trans, float x, float y, float z, float w) {
    // The constructor takes w first, whereas the arguments, like the result of
    // GetTransformRotation, have it last: 0, 0, 0, 1 means no rotation.
    trans.SetRotation(Quaternion(w, x, y, z));
}

void SceneHelpers::SetTransformLocalRotation(Transform& trans, float x, float y, float z, float w) {
    trans.SetLocalRotation(Quaternion(w, x, y, z));
}

std::tuple<int, float, float, float> SceneHelpers::PhysicRaycast(float sx, float sy, float sz, float dx, float dy,
                                                                 float dz, float distance, int layer) {
    const std::optional<RaycastHit> hit = Physics::Raycast({{sx, sy, sz}, {dx, dy, dz}}, distance, layer);
    // The empty braces make four zeros. Only the first number tells a miss from a hit, since a hit
    // at the origin gives 1, 0, 0, 0.
    if (!hit) return {};
    return {1, hit->point.x, hit->point.y, hit->point.z};
}

Handle<GameObject> SceneHelpers::GetChild(GameObject* go, std::string_view name, std::optional<bool> /*includeSelf*/) {
    if (!go || name.empty()) return nullptr;
    if (go->GetName() == name) return go;
    const Handle<Transform> found = go->GetTransform().FindDescendant(name);
    return found ? &found->GetGameObject() : nullptr;
}

std::vector<Handle<Component>> SceneHelpers::GetControl(GameObject* obj, const std::vector<std::string>& args) {
    std::vector<Handle<Component>> components;
    // A name left over without a type is ignored: of five arguments the fifth is not looked up,
    // and one argument or none gives an empty result.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string &name = args[i], &type = args[i + 1];
        // GetChild also tests `obj` itself, so a pair may name the root. With a null `obj` the
        // first pair already fails.
        const Handle<GameObject> child = GetChild(obj, name);
        if (!child) {
            BLog::Log("Can't find Obj:{0}", name);
            return {};
        }
        // The component is appended before it is tested. A failure discards the whole list, so a
        // result that is not empty has one component for each pair, in the order of the pairs.
        if (!components.emplace_back(child->GetComponent(type))) {
            BLog::Log("Can't find {0} int {1}", type, name);
            return {};
        }
    }
    return components;
}

Floats3 CameraExtensions::WorldToScreenPoint(const Camera* camera, float posX, float posY, float posZ) {
    return Spread(Required(camera).WorldToScreenPoint({posX, posY, posZ}));
}

Floats3 CameraExtensions::ViewportToWorldPoint(const Camera* camera, float posX, float posY, float posZ) {
    return Spread(Required(camera).ViewportToWorldPoint({posX, posY, posZ}));
}

}  // namespace ferro
