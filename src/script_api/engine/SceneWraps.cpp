/*
 * Registers scene objects, components, transforms, time and the application with Lua. Look-ups and
 * messages are templates over the receiver; where they work on a whole object, ObjectOf first
 * leads from a component to the object it belongs to. Adapters give missing arguments their
 * defaults and sort out calls whose numbers can mean two things. The Register functions then bind
 * these adapters next to the engine functions that need none.
 */
#include "script_api/engine/SceneWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {
namespace {

// A scene object and its components offer the same look-ups and messages.

GameObject& ObjectOf(GameObject& object) {
    return object;
}

// Overload resolution picks this one for a component and the one above for an object, so a
// template can call ObjectOf without knowing which it has.
GameObject& ObjectOf(Component& component) {
    return component.GetGameObject();
}

// Left out, the flag means false, so inactive objects are not asked for.
Inactive ToInactive(std::optional<bool> includeInactive) {
    return Inactive{includeInactive.value_or(false)};
}

// The type comes as a pointer, so a null type gives a null result instead of an error. The other
// look-ups take a reference and have no such case.
template <class T>
Handle<Component> GetComponent(T& self, const TypeInfo* type) {
    return type ? self.GetComponent(*type) : nullptr;
}

// Called on a component, the search starts from the object that the component is on.
template <class T>
Handle<Component> GetComponentInChildren(T& self, const TypeInfo& type, std::optional<bool> includeInactive) {
    return ObjectOf(self).GetComponentInChildren(type, ToInactive(includeInactive));
}

Handle<Component> GetComponentInParent(GameObject& self, const TypeInfo& type, std::optional<bool> includeInactive) {
    return self.GetComponentInParent(type, ToInactive(includeInactive));
}

std::vector<Handle<Component>> GetComponentsInChildren(GameObject& self, const TypeInfo& type,
                                                       std::optional<bool> includeInactive) {
    // Gathers components of every type first, because the wanted type is known only at run time
    // and the template argument must be fixed at compile time.
    auto components = self.GetComponentsInChildren<Component>(ToInactive(includeInactive));
    // IsA also accepts derived types, so asking for Collider keeps a BoxCollider. The remaining
    // components stay in their order.
    std::erase_if(components, [&](Handle<Component> component) { return !component->GetType().IsA(type); });
    return components;
}

// Options are numbers too, so a lone 1 is passed on as the value and also excuses a missing receiver.
template <class T>
void SendMessage(T& self, std::string_view name, std::optional<MessageValue> value, std::optional<Receiver> receiver) {
    // SendMessage("Hit", 1) sends the value 1 and needs no receiver, while SendMessage("Hit", 2)
    // sends 2 and requires one. When a receiver option is given as well, it decides alone and the
    // value is only a value. A missing value compares unequal here, so a bare SendMessage("Hit")
    // requires a receiver.
    const bool mayBeOptions = !receiver && value == MessageValue(static_cast<double>(Receiver::Optional));
    ObjectOf(self).SendMessage(name, value.value_or(MessageValue()),
                               receiver.value_or(mayBeOptions ? Receiver::Optional : Receiver::Required));
}

// Without a name the choice is left to Create(), which is not the same as passing an empty name.
Handle<GameObject> NewGameObject(std::optional<std::string> name) {
    return name ? GameObject::Create(*name) : GameObject::Create();
}

Handle<Component> AddComponent(GameObject& self, const TypeInfo& type) {
    return self.AddComponent(type);
}

// Lets a script read gameObject without knowing whether it holds an object or a component, as
// Component offers the same property.
Handle<GameObject> GetSelf(GameObject& self) {
    return self;
}

// Left out, keepWorldPose is true: the transform stays where it is in the world and its local
// values change to suit the new parent.
void SetParent(Transform& self, Handle<Transform> parent, std::optional<bool> keepWorldPose) {
    self.SetParent(parent, keepWorldPose.value_or(true));
}

// A property assignment carries one value only, so this form relies on the default that
// Transform::SetParent itself declares.
void AssignParent(Transform& self, Handle<Transform> parent) {
    self.SetParent(parent);
}

// Without a space the turn is about the transform's own axes. The other Rotate forms end up here
// unless an angle about a vector was given.
void RotateByEuler(Transform& self, Vector3 angles, std::optional<Space> space) {
    self.Rotate(FromEuler(angles), space.value_or(Space::Self));
}

void RotateByAngles(Transform& self, float x, float y, float z, std::optional<Space> space) {
    RotateByEuler(self, {x, y, z}, space);
}

// After a vector, the number of a Space is that space, and any other number an angle about the vector.
void RotateByVector(Transform& self, Vector3 vector, std::optional<float> angle, std::optional<Space> space) {
    // With no second argument the vector holds Euler angles.
    if (!angle) return RotateByEuler(self, vector, space);
    // Rotate(v, 1) therefore reads v as Euler angles in the space numbered 1, while Rotate(v, 45)
    // turns by 45 about v. To turn by an angle of exactly 0 or 1 about v, a script has to pass the
    // space as well, which skips this line.
    if (!space && (*angle == 0 || *angle == 1)) return RotateByEuler(self, vector, Space{ToInteger(*angle)});
    self.Rotate(AngleAxis(*angle, vector), space.value_or(Space::Self));
}

void LookAtPoint(Transform& self, Vector3 point, std::optional<Vector3> up) {
    self.LookAt(point, up.value_or(kUp));
}

// A null target leaves the rotation as it was. Otherwise the target's position is read once, so
// the transform does not follow it afterwards.
void LookAtTarget(Transform& self, const Transform* target, std::optional<Vector3> up) {
    if (target) LookAtPoint(self, target->GetPosition(), up);
}

// Lets a script pass three numbers in place of a vector. The member function is a template
// argument, so one body serves both point conversions.
template <Vector3 (Transform::*Convert)(Vector3) const>
Vector3 ConvertNumbers(Transform& self, float x, float y, float z) {
    return (self.*Convert)({x, y, z});
}

// A missing exit code becomes 0.
void Quit(std::optional<int> exitCode) {
    Application::Quit(exitCode.value_or(0));
}

}  // namespace

void GameObjectWrap::Register(LuaState& lua) {
    // GetComponentInParent and GetComponentsInChildren are bound here only. Component offers the
    // smaller set of look-ups, so scripts go through its gameObject for these.
    Class<GameObject>(lua, "GameObject")
        .Function<&GetComponent<GameObject>>("GetComponent")
        .Function<&GetComponentInChildren<GameObject>>("GetComponentInChildren")
        .Function<&GetComponentInParent>("GetComponentInParent")
        .Function<&GetComponentsInChildren>("GetComponentsInChildren")
        .Function<&SendMessage<GameObject>>("SendMessage")
        .Function<&AddComponent>("AddComponent")
        .Function<&GameObject::SetActive>("SetActive")
        .Function<&GameObject::Find>("Find")
        .NewBy<&NewGameObject>()
        .ReadOnly<&GameObject::GetTransform>("transform")
        .Variable<&GameObject::GetLayer, &GameObject::SetLayer>("layer")
        .ReadOnly<&GameObject::IsActiveSelf>("activeSelf")
        .ReadOnly<&GameObject::IsActiveInHierarchy>("activeInHierarchy")
        .Variable<&GameObject::GetTag, &GameObject::SetTag>("tag")
        .ReadOnly<&GetSelf>("gameObject");
}

void TransformWrap::Register(LuaState& lua) {
    // SetParent and the parent property take different paths: the function lets the script choose
    // whether to keep the world pose, while the property does not.
    Class<Transform, Component>(lua, "Transform")
        .Function<&SetParent>("SetParent")
        .Overloads<&RotateByVector, &RotateByAngles>("Rotate")
        .Overloads<&LookAtTarget, &LookAtPoint>("LookAt")
        .Overloads<&Transform::TransformPoint, &ConvertNumbers<&Transform::TransformPoint>>("TransformPoint")
        .Overloads<&Transform::InverseTransformPoint, &ConvertNumbers<&Transform::InverseTransformPoint>>(
            "InverseTransformPoint")
        .Function<&Transform::Find>("Find")
        .Function<&Transform::GetChild>("GetChild")
        .Variable<&Transform::GetPosition, &Transform::SetPosition>("position")
        .Variable<&Transform::GetLocalPosition, &Transform::SetLocalPosition>("localPosition")
        .Variable<&Transform::GetEulerAngles, &Transform::SetEulerAngles>("eulerAngles")
        .Variable<&Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
        .Variable<&Transform::GetUp, &Transform::SetUp>("up")
        .Variable<&Transform::GetForward, &Transform::SetForward>("forward")
        .Variable<&Transform::GetRotation, &Transform::SetRotation>("rotation")
        .Variable<&Transform::GetLocalRotation, &Transform::SetLocalRotation>("localRotation")
        .Variable<&Transform::GetLocalScale, &Transform::SetLocalScale>("localScale")
        .Variable<&Transform::GetParent, &AssignParent>("parent")
        .ReadOnly<&Transform::GetChildCount>("childCount");
}

void BehaviourWrap::Register(LuaState& lua) {
    Class<Behaviour, Component>(lua, "Behaviour")
        .New()
        .Variable<&Behaviour::IsEnabled, &Behaviour::SetEnabled>("enabled");
}

void FerroBehaviourWrap::Register(LuaState& lua) {
    // Only the class name and its base are registered; it adds no members of its own.
    Class<FerroBehaviour, Behaviour>(lua, "FerroBehaviour");
}

void ComponentWrap::Register(LuaState& lua) {
    Class<Component>(lua, "Component")
        .Function<&GetComponent<Component>>("GetComponent")
        .Function<&GetComponentInChildren<Component>>("GetComponentInChildren")
        .Function<&SendMessage<Component>>("SendMessage")
        .New()
        .ReadOnly<&Component::GetTransform>("transform")
        .ReadOnly<&Component::GetGameObject>("gameObject");
}

void TimeWrap::Register(LuaState& lua) {
    // The clocks and the frame count are read-only. A script can change only the fixed step, the
    // largest step and the time scale.
    Class<Time, StaticLibrary>(lua, "Time")
        .ReadOnly<&Time::GetTime>("time")
        .ReadOnly<&Time::GetDeltaTime>("deltaTime")
        .ReadOnly<&Time::GetFrameCount>("frameCount")
        .ReadOnly<&Time::GetRealTime>("realtimeSinceStartup")
        .Variable<&Time::GetFixedDeltaTime, &Time::SetFixedDeltaTime>("fixedDeltaTime")
        .Variable<&Time::GetMaximumDeltaTime, &Time::SetMaximumDeltaTime>("maximumDeltaTime")
        .Variable<&Time::GetTimeScale, &Time::SetTimeScale>("timeScale");
}

void ApplicationWrap::Register(LuaState& lua) {
    // Quit goes through the adapter so that scripts may call it without an exit code.
    Class<Application, StaticLibrary>(lua, "Application")
        .Function<&Quit>("Quit")
        .DelegateConstructor("AdvertisingIdentifierCallback")
        .DelegateConstructor("LogCallback")
        .DelegateConstructor("LowMemoryCallback")
        .Variable<&Application::TargetFrameRate>("targetFrameRate");
}

}  // namespace ferro
