/*
 * Registers the basic classes that scripts use and supplies the functions behind them. The small
 * adapters check handles and array bounds, fill in optional arguments and choose how an object is
 * copied or kept, while RegisterBaseTypes binds them to their script names. Errors such as a dead
 * object or a bad index are thrown as exceptions.
 */
#include "platform/binding/BaseTypes.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/binding/Class.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

/// Stands for an output parameter in scripts that name it; outputs are never passed here.
struct LuaOut {};

const ClassInfo* GetTypeOf(StackSlot object) {
    const ScriptHandle* handle = ScriptHandle::At(object.L, object.index);
    // A slot without a handle and a handle whose object is gone are treated alike, so the type is
    // read only from a living object.
    if (!handle || !handle->IsAlive()) ThrowMissingObject();
    return handle->type;
}

const ClassInfo* FindType(StackSlot name) {
    return LuaState::Of(name.L).GetClasses().FindAt(name.L, name.index);
}

void CheckElement(const LuaArray& array, int element) {
    // Elements count from 0, so an array of length 3 accepts 0 to 2. Both the getter and the
    // setter check this before they touch the array.
    if (element >= 0 && element < array.GetLength()) return;
    throw std::out_of_range(fmt::format("an array of {} has no element {}", array.GetLength(), element));
}

Pushed GetElement(const LuaArray& array, StackSlot key) {
    const int element = Convert<int>::Get(key.L, key.index);
    CheckElement(array, element);
    array.PushElement(key.L, element);
    // The element is already on the stack; this only reports that there is one result.
    return {1};
}

void SetElement(LuaArray& array, int element, StackSlot value) {
    CheckElement(array, element);
    array.SetElement(element, value);
}

void DestroyObject(Handle<Object> object, std::optional<float> delay) {
    // A script that gives no delay gets a delay of 0.
    Destroy(object, delay.value_or(0));
}

// A component is copied with its whole scene object, which may have others of its type.
Handle<Component> InstantiateComponent(Component& original, Handle<Transform> parent) {
    const auto isAlike = [&](const Component* component) { return &component->GetType() == &original.GetType(); };
    const std::vector<Component*>& siblings = original.GetGameObject().GetAllComponents();
    // Counts the components of exactly the same type that stand before the original. For the
    // second A in A, B, A this is 1.
    auto alikeBefore = std::count_if(siblings.begin(), std::ranges::find(siblings, &original), isAlike);

    const Handle<GameObject> copy = Instantiate(original.GetGameObject(), parent);
    if (!copy) return {};
    for (Component* component : copy->GetAllComponents()) {
        // The matching component is found by its rank, which relies on the copy keeping the order
        // of components. With a count of 1 the first A lowers it to 0, B is skipped, and the
        // second A is returned.
        if (isAlike(component) && alikeBefore-- == 0) return component;
    }
    return {};
}

Handle<Object> InstantiateObject(Object& original, std::optional<Handle<Transform>> parent) {
    const Handle<Transform> under = parent.value_or(nullptr);
    if (const auto* source = Cast<Template>(&original)) return source->Instantiate(under);
    if (const auto* object = Cast<GameObject>(&original)) return Instantiate(*object, under);
    // The parent plays no part for an asset, which has its own way of copying.
    if (const auto* asset = Cast<Asset>(&original)) return asset->Clone();
    // The cast is unchecked: whatever is no template, scene object or asset is taken for a
    // component. A new kind of Object needs its own branch above.
    return InstantiateComponent(static_cast<Component&>(original), under);
}

void KeepAcrossScenes(Object& object) {
    // A component is kept by keeping its whole scene object. For an object that is neither of the
    // two kinds, the call does nothing.
    if (auto* component = Cast<Component>(&object)) component->GetGameObject().KeepAcrossScenes();
    if (auto* sceneObject = Cast<GameObject>(&object)) sceneObject->KeepAcrossScenes();
}

}  // namespace

void RegisterBaseTypes(LuaState& lua) {
    // Modules nest, so each BeginModule needs its EndModule; the call without a name encloses the
    // two named modules.
    lua.BeginModule();

    lua.BeginModule("System");
    Class<SystemObject>(lua, "Object")
        .Function<&GetTypeOf>("GetType")
        .RawFunction("ToString", &Dispatch::ToText, false);
    Class<LuaArray>(lua, "Array").ReadOnly<&LuaArray::GetLength>("Length").Indexer<&GetElement, &SetElement>();
    Class<ClassInfo>(lua, "Type")
        .Function<&FindType>("GetType")
        .ReadOnly<&ClassInfo::name>("Name")
        .ReadOnly<&ClassInfo::fullName>("FullName");
    Class<LuaOut>(lua, "LuaOut");
    lua.EndModule();

    lua.BeginModule("FerroEngine");
    Class<Object>(lua, "Object")
        .Function<&DestroyObject>("Destroy")
        .Function<&DestroyImmediate>("DestroyImmediate")
        .Function<&InstantiateObject>("Instantiate")
        .Function<&KeepAcrossScenes>("DontDestroyOnLoad")
        .Function<&Object::GetInstanceId>("GetInstanceID")
        .Variable<&Object::GetName, &Object::SetName>("name");
    lua.EndModule();

    lua.EndModule();
}

}  // namespace ferro
