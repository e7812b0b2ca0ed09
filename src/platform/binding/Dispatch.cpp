/*
 * Routes script calls, reads and writes to bound members. A member's address travels as light user
 * data: as upvalue 1 of a function's closure, or as the plain map value of a variable, which is
 * how Index and NewIndex tell the two apart. A call picks a form by argument count and, if need
 * be, by type, while a variable goes straight to its getter or setter. A number key that the map
 * does not know falls through to the class's indexer. CallFunction and Access turn a
 * std::exception into a logged script error with no results.
 */
#include "platform/binding/Dispatch.h"

#include <fmt/format.h>

#include <climits>

#include "platform/binding/DelegateFactory.h"
#include "platform/binding/LuaState.h"

namespace ferro {
namespace {

constexpr const char* kIndexerName = "this";
constexpr size_t kElementGetter = 0;
constexpr size_t kElementSetter = 1;

// Null for a function or nil, so a null result also means "not a variable".
const MemberInfo* ToMember(lua_State* L, int index) {
    return static_cast<const MemberInfo*>(lua_touserdata(L, index));
}

void PushMemberAddress(lua_State* L, const MemberInfo& member) {
    lua_pushlightuserdata(L, const_cast<MemberInfo*>(&member));
}

bool Takes(const CallForm& form, int count) {
    return count >= form.fewestArguments && count <= form.mostArguments;
}

// Types are looked at only when the count leaves a choice.
const CallForm* ChooseForm(lua_State* L, const MemberInfo& member) {
    // With forms taking 1 to 2 and 2 to 3 arguments, a count of 1 settles on the first unseen,
    // while 2 asks each form in order and the first match wins. A sole candidate is returned
    // without a type check, so wrong types show up only in its own conversions.
    const int count = lua_gettop(L);
    const CallForm* last = nullptr;
    int candidates = 0;
    for (const CallForm& form : member.forms) {
        if (!Takes(form, count)) continue;
        last = &form;
        ++candidates;
    }
    if (candidates < 2) return last;
    for (const CallForm& form : member.forms) {
        if (Takes(form, count) && form.matches(L)) return &form;
    }
    return nullptr;
}

// A form with parameters that may be left out stands for several.
bool IsOverloaded(const MemberInfo& member) {
    // INT_MAX stands for an open end: a single form of that kind is not counted as overloaded,
    // while one taking 1 to 2 arguments is.
    const CallForm& form = member.forms.front();
    return member.forms.size() > 1 || (form.fewestArguments != form.mostArguments && form.mostArguments != INT_MAX);
}

std::string DescribeBadCall(lua_State* L, const MemberInfo& member) {
    if (member.kind == MemberInfo::Kind::Constructor) return "invalid arguments to ctor method: " + member.fullName;
    if (IsOverloaded(member)) return "invalid arguments to method: " + member.fullName;
    return fmt::format("no overload for method takes '{0}' arguments", lua_gettop(L));
}

int Fail(lua_State* L, std::string_view message, std::string_view detail) {
    LuaState::LogScriptError(L, fmt::format("{}:\n{}", message, detail));
    return 0;
}

int CallFunction(lua_State* L) {
    const MemberInfo& member = Dispatch::GetRunningMember(L);
    try {
        if (const CallForm* form = ChooseForm(L, member)) return form->call(L);
        return Fail(L, DescribeBadCall(L, member), "  in " + member.fullName);
    } catch (const std::exception& failure) {
        return Fail(L, failure.what(), "  in " + member.fullName);
    }
}

int Access(lua_State* L, const MemberInfo& variable, lua_CFunction accessor) {
    try {
        return accessor(L);
    } catch (const std::exception& failure) {
        return Fail(L, fmt::format("attempt to index {} on a nil value", variable.name), failure.what());
    }
}

// Serves `object[number]`. The stack is already that of the indexer's getter or setter.
std::optional<int> AccessElement(lua_State* L, size_t which) {
    // An empty optional means that this was no element access and the caller must go on; a logged
    // failure inside the accessor still counts as handled.
    if (lua_type(L, 2) != LUA_TNUMBER) return std::nullopt;
    // Upvalue 1 is the name map of Index or NewIndex, so this may only be called directly from
    // those two.
    lua_getfield(L, lua_upvalueindex(1), kIndexerName);
    const MemberInfo* indexer = ToMember(L, -1);
    lua_pop(L, 1);
    // An indexer with a getter alone has one form, so asking for the setter ends here and NewIndex
    // reports the write.
    if (!indexer || which >= indexer->forms.size()) return std::nullopt;
    return Access(L, *indexer, indexer->forms[which].call);
}

// Upvalues: the indexer, the object, and which of its two functions this is.
int CallBoundIndexer(lua_State* L) {
    const MemberInfo& indexer = Dispatch::GetRunningMember(L);
    if (lua_istable(L, 1)) lua_remove(L, 1);  // Called with a colon.
    // The object goes below the arguments, so `get(3)` leaves object, 3: the same stack that
    // `object[3]` gives the getter.
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    return Access(L, indexer, indexer.forms[lua_tointeger(L, lua_upvalueindex(3))].call);
}

// Lua compares two user data only if both have the very same `__eq`, so all engine classes share one closure.
void PushSharedEquality(lua_State* L) {
    static char key;
    // The address of `key` serves as a registry key that no other code can hit by chance. The
    // closure is made on the first request and found there afterwards.
    lua_pushlightuserdata(L, &key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    lua_pushcfunction(L, Dispatch::EngineObjectsEqual);
    lua_pushlightuserdata(L, &key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void Dispatch::PushMember(lua_State* L, const MemberInfo& member) {
    if (member.kind == MemberInfo::Kind::Variable) return PushMemberAddress(L, member);
    // This closure carries no member upvalue, so GetRunningMember must not be used inside
    // EngineObjectsEqual.
    if (member.forms.front().call == EngineObjectsEqual) return PushSharedEquality(L);
    PushMemberAddress(L, member);
    lua_pushcclosure(L, CallFunction, 1);
}

const MemberInfo& Dispatch::GetRunningMember(lua_State* L) {
    return *ToMember(L, lua_upvalueindex(1));
}

const MemberInfo* Dispatch::FindRunningMember(lua_State* L) {
    lua_Debug call{};
    if (!lua_getstack(L, 0, &call)) return nullptr;
    ReserveStack(L);
    const LuaStackGuard guard(L);
    lua_getinfo(L, "f", &call);
    // Upvalue 1 holds a member only in closures known to put it there, hence the check before
    // reading it. Inside CallBoundIndexer the answer is null too.
    return lua_tocfunction(L, -1) == CallFunction ? &GetRunningMember(L) : nullptr;
}

int Dispatch::Index(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    // A variable without a getter reads as no result.
    if (const MemberInfo* variable = ToMember(L, -1)) return variable->get ? Access(L, *variable, variable->get) : 0;
    if (!lua_isnil(L, -1)) return 1;
    // The nil must go, or the element getter would find a third value on its stack.
    lua_pop(L, 1);
    return AccessElement(L, kElementGetter).value_or(0);
}

int Dispatch::NewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const MemberInfo* variable = ToMember(L, -1);
    // Read before the pop. Functions count as known too, so assigning to a method is reported as
    // read-only.
    const bool isKnown = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (variable && variable->set) return Access(L, *variable, variable->set);
    if (AccessElement(L, kElementSetter)) return 0;

    // Numbers pass lua_isstring as well, so a failed `object[5] = x` names 5; a table or boolean
    // key is named by its type.
    const char* name = lua_isstring(L, 2) ? lua_tostring(L, 2) : luaL_typename(L, 2);
    LuaState::LogScriptError(
        L, fmt::format("cannot set {}: {}", name, isKnown ? "it is read-only" : "there is no such member"));
    return 0;
}

int Dispatch::Collect(lua_State* L) {
    // Emptied rather than destructed: another finalizer may still bring the handle back.
    if (ScriptHandle* handle = ScriptHandle::At(L, 1)) *handle = {.type = handle->type};
    return 0;
}

int Dispatch::ToText(lua_State* L) {
    const ScriptHandle* handle = ScriptHandle::At(L, 1);
    handle ? Push(L, ObjectTranslator::ToText(*handle)) : lua_pushnil(L);
    return 1;
}

int Dispatch::EngineObjectsEqual(lua_State* L) {
    lua_pushboolean(L, ObjectTranslator::Fetch<Object>(L, 1) == ObjectTranslator::Fetch<Object>(L, 2));
    return 1;
}

int Dispatch::GetIndexer(lua_State* L) {
    const ScriptHandle* handle = ScriptHandle::At(L, 1);
    // The handle must be alive before its type is searched; a dead one ends in the same exception
    // as a class without an indexer.
    const MemberInfo* indexer = handle && handle->IsAlive() ? handle->type->FindMember(kIndexerName) : nullptr;
    if (!indexer) ThrowMissingObject();
    lua_newtable(L);
    for (size_t which = 0; which < indexer->forms.size(); ++which) {
        PushMemberAddress(L, *indexer);
        lua_pushvalue(L, 1);
        // The three values pushed here must keep the order that CallBoundIndexer reads: indexer,
        // object, position of the form.
        Push(L, which);
        lua_pushcclosure(L, CallBoundIndexer, 3);
        lua_setfield(L, -2, which == kElementGetter ? "get" : "set");
    }
    return 1;
}

int Dispatch::ConstructDelegate(lua_State* L) {
    // The running constructor's full name is the delegate type, so a type outside the factory's
    // list throws here and CallFunction logs it.
    Push(L, DelegateFactory::CreateDelegate(GetRunningMember(L).fullName, Convert<LuaFunction>::Get(L, 1)));
    return 1;
}

}  // namespace ferro
