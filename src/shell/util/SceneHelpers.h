#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;

/// Plain numbers cross into a script without making a table.
using Floats3 = std::tuple<float, float, float>;
using Floats4 = std::tuple<float, float, float, float>;

/// Scene objects and their transforms for the scripts; a base of `Util`. Main thread only.
struct SceneHelpers {
    static Floats3 GetTransformPos(const Transform& trans);
    static Floats3 GetTransformLocalPos(const Transform& trans);
    static Floats3 GetTransformLocalScale(const Transform& trans);
    static Floats3 GetTransformEulerAngles(const Transform& trans);
    static Floats3 GetTransformForward(const Transform& trans);
    static Floats4 GetTransformRotation(const Transform& trans);

    static void SetTransformPos(Transform& trans, float x, float y, float z);
    static void SetTransformLocalPos(Transform& trans, float x, float y, float z);
    static void SetTransformLocalScale(Transform& trans, float x, float y, float z);
    static void SetTransformRotation(Transform& trans, float x, float y, float z, float w);
    static void SetTransformLocalRotation(Transform& trans, float x, float y, float z, float w);

    /// 1 and the point that was hit, or all 0.
    static std::tuple<int, float, float, float> PhysicRaycast(float sx, float sy, float sz, float dx, float dy,
                                                              float dz, float distance, int layer);

    /// The first object of that name, depth first and active or not. `go` itself counts, whatever `includeSelf` says.
    static Handle<GameObject> GetChild(GameObject* go, std::string_view name, std::optional<bool> includeSelf = {});
    /// `args` holds pairs of a child's name and a component type's. If any is missing, that is logged and the result
    /// is empty.
    static std::vector<Handle<Component>> GetControl(GameObject* obj, const std::vector<std::string>& args);
    static void SetObjectAndChildrenLayer(GameObject& gObj, int layer) { gObj.SetLayerWithChildren(layer); }
};

/// A missing camera throws std::invalid_argument.
struct CameraExtensions {
    static Floats3 WorldToScreenPoint(const Camera* camera, float posX, float posY, float posZ);
    static Floats3 ViewportToWorldPoint(const Camera* camera, float posX, float posY, float posZ);
};

}  // namespace ferro
