/*
 * Builds the Lua tables behind the registered classes: a class table in the open module, a
 * metatable for the objects, and two member tables, one with the class's own members and one
 * flattened with those of its bases. Calls nest as BeginModule, BeginClass, EndClass, EndModule.
 * BeginClass makes the member tables empty and EndClass fills them, refreshing the registered
 * classes derived from that one too, so a base and its derived classes can come in either order.
 */
#include "platform/binding/ClassRegistry.h"

#include <fmt/format.h>

#include "platform/binding/Convert.h"
#include "platform/binding/Dispatch.h"

namespace ferro {
namespace {

void PushReference(lua_State* L, int reference) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
}

int NewTableReference(lua_State* L) {
    lua_newtable(L);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Sets table[name] to the value on top of the stack, which stays there.
void Store(lua_State* L, int tableReference, std::string_view name) {
    // With the table and the key pushed, the value lies at -3. The raw set keeps a class table's
    // own __newindex out of it.
    PushReference(L, tableReference);
    Push(L, name);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Pushes a metatable that finds members in `allMembers`.
void PushMemberAccess(lua_State* L, int allMembers) {
    lua_newtable(L);
    // The closures hold the table itself, so members added to it later are found without making
    // the metatable again.
    PushReference(L, allMembers);
    lua_pushcclosure(L, Dispatch::Index, 1);
    lua_setfield(L, -2, "__index");
    PushReference(L, allMembers);
    lua_pushcclosure(L, Dispatch::NewIndex, 1);
    lua_setfield(L, -2, "__newindex");
}

bool DerivesFrom(const ClassInfo* type, const ClassInfo& ancestor) {
    while (type && type != &ancestor) type = type->base;
    return type != nullptr;
}

}  // namespace

void ClassRegistry::BeginModule(std::string_view name) {
    lua_State* L = mThread;
    const LuaStackGuard guard(L);
    // The empty name opens the global table and has to come first, since a named module needs an
    // outer one.
    if (name.empty()) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        mOpenModules.push_back({luaL_ref(L, LUA_REGISTRYINDEX), ""});
        return;
    }
    if (mOpenModules.empty()) throw std::logic_error(fmt::format("create table {0} fail", name));

    const Module& outer = mOpenModules.back();
    PushReference(L, outer.table);
    Push(L, name);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        lua_newtable(L);
        Store(L, outer.table, name);
    }
    if (!lua_istable(L, -1)) throw std::logic_error(fmt::format("create table {0} fail", name));
    // Inside "FerroEngine.", the module "UI" gets the prefix "FerroEngine.UI.". The new entry is
    // complete before push_back can move what `outer` refers to.
    mOpenModules.push_back({luaL_ref(L, LUA_REGISTRYINDEX), fmt::format("{}{}.", outer.prefix, name)});
}

void ClassRegistry::EndModule() {
    if (mOpenModules.empty()) throw std::logic_error("must call BeginModule first");
    luaL_unref(mThread, LUA_REGISTRYINDEX, mOpenModules.back().table);
    mOpenModules.pop_back();
}

void ClassRegistry::BeginClass(ClassInfo& type, std::string_view name) {
    if (mOpenModules.empty()) throw std::logic_error("must call BeginModule first");
    if (mTables.contains(&type)) throw std::logic_error(fmt::format("{} is registered twice", name));
    type.name = name;
    type.fullName = mOpenModules.back().prefix + type.name;
    // ClassInfo objects are shared by all states, so entries from a registration in another one
    // would otherwise pile up.
    type.members.clear();

    lua_State* L = mThread;
    const LuaStackGuard guard(L);
    Tables tables{.ownMembers = NewTableReference(L), .allMembers = NewTableReference(L)};
    lua_newtable(L);
    PushMemberAccess(L, tables.allMembers);
    lua_setmetatable(L, -2);
    Store(L, mOpenModules.back().table, name);
    // FindAt recognises the class table by this address. The registry reference keeps the table
    // alive, so no other can take it.
    tables.classTableAddress = lua_topointer(L, -1);
    tables.classTable = luaL_ref(L, LUA_REGISTRYINDEX);
    tables.metatable = MakeMetatable(tables.allMembers, tables.classTable);

    mTables.emplace(&type, tables);
    mOrder.push_back(&type);
}

int ClassRegistry::MakeMetatable(int allMembers, int classTable) {
    lua_State* L = mThread;
    PushMemberAccess(L, allMembers);
    lua_pushcfunction(L, Dispatch::Collect);
    lua_setfield(L, -2, "__gc");
    // getmetatable answers the class table, which keeps __gc out of the scripts' reach.
    PushReference(L, classTable);
    lua_setfield(L, -2, "__metatable");
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void ClassRegistry::EndClass(const ClassInfo& type) {
    for (const MemberInfo& member : type.members) PublishMember(mTables.at(&type), member);

    lua_State* L = mThread;
    for (const ClassInfo* derived : mOrder) {
        if (!DerivesFrom(derived, type)) continue;
        const Tables& tables = mTables.at(derived);
        InheritMembers(*derived, tables.allMembers);

        const LuaStackGuard guard(L);
        PushReference(L, tables.allMembers);
        // Lua looks these up raw in the metatable and not through __index, so inherited ones must
        // be copied in. One that is missing reads as nil, which leaves no entry.
        for (const char* metamethod : {"__tostring", "__eq", "__mul"}) {
            lua_getfield(L, guard.GetTop() + 1, metamethod);
            Store(L, tables.metatable, metamethod);
        }
    }
}

void ClassRegistry::PublishMember(const Tables& tables, const MemberInfo& member) {
    lua_State* L = mThread;
    const LuaStackGuard guard(L);
    Dispatch::PushMember(L, member);
    Store(L, tables.ownMembers, member.name);
    if (lua_isfunction(L, -1)) Store(L, tables.classTable, member.name);
}

void ClassRegistry::InheritMembers(const ClassInfo& type, int allMembers) {
    // Bases go first so that a class's own member overwrites the inherited one of the same name.
    // An unregistered class adds nothing, but its bases still do.
    if (type.base) InheritMembers(*type.base, allMembers);
    const auto tables = mTables.find(&type);
    if (tables == mTables.end()) return;

    lua_State* L = mThread;
    const LuaStackGuard guard(L);
    PushReference(L, allMembers);
    PushReference(L, tables->second.ownMembers);
    for (lua_pushnil(L); lua_next(L, -2) != 0;) {
        // The raw set uses up a key and lua_next needs it again, hence the copy, which goes below
        // the value.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, guard.GetTop() + 1);
    }
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    const ClassInfo* byOwnName = nullptr;
    for (const ClassInfo* type : mOrder) {
        if (type->fullName == name) return type;
        // Of "A.Item" and "B.Item", "Item" finds the one registered later, while a matching full
        // name wins at once.
        if (type->name == name) byOwnName = type;
    }
    return byOwnName;
}

const ClassInfo* ClassRegistry::FindAt(lua_State* L, int index) const {
    if (lua_type(L, index) == LUA_TSTRING) return Find(Convert<std::string_view>::Get(L, index));
    if (!lua_istable(L, index)) return ObjectTranslator::Find<ClassInfo>(L, index);
    for (const auto& [type, tables] : mTables) {
        if (tables.classTableAddress == lua_topointer(L, index)) return type;
    }
    return nullptr;
}

const ClassInfo& ClassRegistry::FindNearest(const TypeInfo& type) const {
    const ClassInfo& own = ClassInfo::Get(type.GetNativeType(), &type);
    // Where no base is registered this ends at the root type, and PushMetatable then falls back on
    // `System.Object`.
    return mTables.contains(&own) || !type.GetBase() ? own : FindNearest(*type.GetBase());
}

void ClassRegistry::PushMetatable(lua_State* L, const ClassInfo& type) const {
    const auto tables = mTables.find(&type);
    // SystemObject must be registered by the time the fallback is needed, as `at` throws
    // otherwise.
    PushReference(L, (tables == mTables.end() ? mTables.at(&ClassInfo::Of<SystemObject>()) : tables->second).metatable);
}

}  // namespace ferro
