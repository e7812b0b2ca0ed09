/*
 * Collects what a registration statement says about one class and turns it into entries of its
 * ClassInfo. The constructor opens the class in the registry and the destructor closes it; in
 * between, the methods only append to the member list or note what to append, and EndClass then
 * publishes the list. The generated entries go in once, before the first variable or else at the
 * end.
 */
#include "platform/binding/Class.h"

#include <algorithm>

namespace ferro {

ClassBuilder::ClassBuilder(LuaState& lua, ClassInfo& type, std::string_view name) : mLua(lua), mType(type) {
    lua.GetClasses().BeginClass(type, name);
}

ClassBuilder::~ClassBuilder() {
    AddGeneratedEntries();
    mLua.GetClasses().EndClass(mType);
}

// They follow the class's own functions and precede its variables, as the member lists have them.
void ClassBuilder::AddGeneratedEntries() {
    // Setting the flag first also makes AddEngineEquality append its entry instead of just noting
    // it again.
    if (std::exchange(mHasGeneratedEntries, true)) return;
    if (mHasEngineEquality) AddEngineEquality();
    if (!mGetClassType) return;
    // A "__tostring" of the class's own is seen here only if it was added before the first
    // variable.
    const bool hasOwnText = std::ranges::count(mType.members, "__tostring", &MemberInfo::name) > 0;
    if (!mType.isStaticLibrary && !hasOwnText) AddFunction("__tostring", {{0, 1, false, nullptr, &Dispatch::ToText}});
    AddFunction("GetClassType", {{0, 1, true, nullptr, mGetClassType}});
}

void ClassBuilder::AddFunction(std::string_view name, std::initializer_list<CallForm> forms, MemberInfo::Kind kind) {
    mType.members.push_back({.kind = kind,
                             .name = std::string(name),
                             .fullName = mType.fullName + "." + std::string(name),
                             .isStatic = std::ranges::any_of(forms, &CallForm::isStatic),
                             .forms = forms});
}

void ClassBuilder::AddVariable(std::string_view name, lua_CFunction get, lua_CFunction set, bool isStatic) {
    AddGeneratedEntries();
    AddFunction(name, {}, MemberInfo::Kind::Variable);
    MemberInfo& variable = mType.members.back();
    // AddFunction got no forms and so set this to false.
    variable.isStatic = isStatic;
    variable.get = get;
    variable.set = set;
}

void ClassBuilder::AddIndexer(std::initializer_list<CallForm> accessors) {
    AddVariable("this", &Dispatch::GetIndexer, nullptr, false);
    mType.members.back().forms = accessors;
}

void ClassBuilder::AddEngineEquality() {
    if (!mHasGeneratedEntries) {
        mHasEngineEquality = true;
        return;
    }
    AddFunction("__eq", {{2, 2, false, nullptr, &Dispatch::EngineObjectsEqual}});
}

Handle<Component> ClassBuilder::NewComponent(const TypeInfo& type) {
    const Handle<GameObject> object = GameObject::Create(std::string(type.GetName()));
    try {
        return object->AddComponent(type);
    } catch (const std::exception&) {
        // The scene object was made only to carry the component, so it must not outlive a failed
        // attempt.
        DestroyImmediate(object);
        throw;
    }
}

}  // namespace ferro
