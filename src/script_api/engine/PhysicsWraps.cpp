/*
 * Registers physics and input with Lua and turns ray hits into script records. A RaycastAll call
 * fills in missing arguments, runs the engine query and returns a vector of hits, for which the
 * Convert specialization supplies the conversion of a single hit.
 */
#include "script_api/engine/PhysicsWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"

namespace ferro {

// A specialization must be declared before anything uses it implicitly, so this one stays above
// the RaycastAll binding.
template <>
struct Convert<RaycastHit> {
    // The five pushes follow the order of the names given to MakeScriptRecord. A new field needs
    // both a push and a name at the same position.
    static void Push(lua_State* L, const RaycastHit& hit) {
        ferro::Push(L, hit.collider);
        ferro::Push(L, hit.distance);
        ferro::Push(L, hit.normal);
        ferro::Push(L, hit.point);
        // The transform is reached through the collider, so a hit without one pushes null instead
        // of dereferencing it.
        ferro::Push(L, hit.collider ? &hit.collider->GetTransform() : nullptr);
        MakeScriptRecord(L, "RaycastHit.New", {"collider", "distance", "normal", "point", "transform"});
    }
};

namespace {

// Without further arguments the ray has no distance limit and tests every layer.
std::vector<RaycastHit> CastRay(Ray ray, std::optional<float> maxDistance, std::optional<LayerMask> layers) {
    return Physics::RaycastAll(ray, maxDistance.value_or(Physics::kUnlimited), layers.value_or(kEveryLayer));
}

// Takes the ray as two vectors, and unlike CastRay also lets the script choose how triggers are
// handled.
std::vector<RaycastHit> CastFrom(Vector3 origin, Vector3 direction, std::optional<float> maxDistance,
                                 std::optional<LayerMask> layers, std::optional<TriggerHandling> triggers) {
    return Physics::RaycastAll({origin, direction}, maxDistance.value_or(Physics::kUnlimited),
                               layers.value_or(kEveryLayer), triggers.value_or(TriggerHandling::Default));
}

}  // namespace

void RigidbodyWrap::Register(LuaState& lua) {
    Class<Rigidbody, Component>(lua, "Rigidbody").New();
}

void InputWrap::Register(LuaState& lua) {
    Class<Input, StaticLibrary>(lua, "Input").ReadOnly<&Input::GetMousePosition>("mousePosition");
}

void PhysicsWrap::Register(LuaState& lua) {
    Class<Physics, StaticLibrary>(lua, "Physics").Overloads<&CastRay, &CastFrom>("RaycastAll");
}

void ColliderWrap::Register(LuaState& lua) {
    // A collider of no shape cannot be made, so this "New" reports just that.
    Class<Collider, Component>(lua, "Collider").New().Variable<&Collider::IsEnabled, &Collider::SetEnabled>("enabled");
}

void BoxColliderWrap::Register(LuaState& lua) {
    Class<BoxCollider, Collider>(lua, "BoxCollider")
        .New()
        .Variable<&BoxCollider::GetCenter, &BoxCollider::SetCenter>("center")
        .Variable<&BoxCollider::GetSize, &BoxCollider::SetSize>("size");
}

}  // namespace ferro
