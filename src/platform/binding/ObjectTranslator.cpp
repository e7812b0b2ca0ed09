/*
 * Gives a script the same user data for the same C++ object, by looking its address up in a weak
 * registry table before making a handle. A handle found there is used only if it is alive and
 * stands for the same object; otherwise a new one is adopted and takes over the entry. Boxed
 * copies bypass the table. Open must run before the first push, since it creates the table. With
 * the statistic on, adopted handles also note their origin for the dump.
 */
#include "platform/binding/ObjectTranslator.h"

#include <fmt/format.h>

#include <map>

#include "platform/binding/Debugger.h"
#include "platform/binding/LuaState.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

// The registry keeps, under this address, a table from object address to handle whose values are weak.
char gHandlesKey;

void PushHandles(lua_State* L) {
    lua_pushlightuserdata(L, &gHandlesKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Pushes what the table holds for `address`.
ScriptHandle* PushKnownHandle(lua_State* L, void* address) {
    PushHandles(L);
    lua_pushlightuserdata(L, address);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return ScriptHandle::At(L, -1);
}

// Files the value on top of the stack under `address` and leaves it there.
void Remember(lua_State* L, void* address) {
    PushHandles(L);
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// `visit` must not push objects, because lua_next allows no new keys during a traversal.
template <class Visit>
void ForEachHandle(const Visit& visit) {
    if (!LuaState::GetLatest()) return;
    lua_State* L = LuaState::GetLatest()->GetMainThread();
    ReserveStack(L);
    PushHandles(L);
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) {
        if (const ScriptHandle* handle = ScriptHandle::At(L, -1)) visit(*handle);
    }
    lua_pop(L, 1);
}

}  // namespace

// Compares types and never looks at the object, so a dead handle still answers.
bool ScriptHandle::IsA(const ClassInfo& wanted) const {
    if (engineType) return wanted.engineType && engineType->IsA(*wanted.engineType);
    const ClassInfo* candidate = type;
    while (candidate && candidate != &wanted) candidate = candidate->base;
    return candidate != nullptr;
}

// Moves the pointer one base at a time, since a base part may lie at another address than the
// whole. From C over B to A it applies C's toBase, then B's. The handle's own type gives null
// here; As deals with it first.
void* ScriptHandle::AsPlainBase(const ClassInfo& wanted) const {
    void* part = object;
    for (const ClassInfo* derived = type; derived->toBase; derived = derived->base) {
        part = derived->toBase(part);
        if (derived->base == &wanted) return part;
    }
    return nullptr;
}

void ObjectTranslator::Open(lua_State* L) {
    lua_pushlightuserdata(L, &gHandlesKey);
    lua_newtable(L);
    lua_newtable(L);
    // Weak values let a handle be collected although the table lists it.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void ObjectTranslator::UseDerivedClass(ScriptHandle& handle, const std::type_info& derived, void* whole) {
    const ClassInfo& type = ClassInfo::Get(derived, nullptr);
    // Without toBase, AsPlainBase could not get back to the class that was pushed, so the handle
    // keeps that class and its pointer.
    if (!type.toBase) return;
    handle.type = &type;
    handle.object = whole;
}

void ObjectTranslator::PushEngineObject(lua_State* L, Object* object) {
    if (!object || !object->IsAlive()) return lua_pushnil(L);
    void* address = AddressOf(object);
    const ScriptHandle* known = PushKnownHandle(L, address);
    // A new object may lie at a dead one's address, so the identity has to match too.
    if (known && known->IsAlive() && known->identity.Get() == object) return;
    lua_pop(L, 1);

    const TypeInfo& type = object->GetType();
    Adopt(L, address,
          {.type = &LuaState::Of(L).GetClasses().FindNearest(type),
           .engineType = &type,
           .object = object,
           .identity = object,
           .isTracked = true,
           .asset = object->GetOwningAsset()});
}

void ObjectTranslator::PushHandle(lua_State* L, void* address, ScriptHandle handle) {
    if (!handle.IsAlive()) return lua_pushnil(L);
    // The address alone is not enough: it may have been reused, or be that of a first member.
    ScriptHandle* known = PushKnownHandle(L, address);
    // A known handle of a derived class also serves a push as its base. The reverse fails IsA, and
    // a new handle takes over the entry.
    if (known && known->IsAlive() && known->identity == handle.identity && known->IsA(*handle.type)) {
        // An object first pushed by bare pointer gains its owner here; an owner already set stays.
        if (!known->owner) known->owner = std::move(handle.owner);
        return;
    }
    lua_pop(L, 1);
    Adopt(L, address, std::move(handle));
}

void ObjectTranslator::Adopt(lua_State* L, void* address, ScriptHandle handle) {
    PushNewHandle(L, std::move(handle));
    Remember(L, address);
    if (!openLuaNilDebug) return;
    static int lastNumber = 0;
    ScriptHandle& adopted = *ScriptHandle::At(L, -1);
    adopted.origin.reset(new ScriptHandle::Origin{++lastNumber, ToText(adopted), LuaState::Of(L).GetScriptStack()});
}

void ObjectTranslator::PushNewHandle(lua_State* L, ScriptHandle handle) {
    const ClassInfo& type = *handle.type;
    // Constructed before the metatable goes on, so no metamethod can meet raw memory.
    new (lua_newuserdata(L, sizeof(ScriptHandle))) ScriptHandle(std::move(handle));
    LuaState::Of(L).GetClasses().PushMetatable(L, type);
    lua_setmetatable(L, -2);
}

bool ObjectTranslator::Accepts(lua_State* L, int index, const ClassInfo& type) {
    const ScriptHandle* handle = ScriptHandle::At(L, index);
    return handle ? handle->IsA(type) : lua_isnoneornil(L, index);
}

// Fetch calls this when it found nothing; nil and a dead handle of the right class stay silent.
void ObjectTranslator::LogIfWrongType(lua_State* L, int index, const ClassInfo& type) {
    if (!Accepts(L, index, type)) LogTypeError(L, index, type.name);
}

void ObjectTranslator::ReleaseAt(lua_State* L, void* address) {
    ReserveStack(L);
    // A shared object stays until the handle is collected: this may be a call that the script made on it.
    if (ScriptHandle* handle = PushKnownHandle(L, address)) handle->object = nullptr;
    // Storing nil deletes the entry, so the next push of this address starts afresh.
    lua_pushnil(L);
    Remember(L, address);
    lua_pop(L, 2);
}

std::string ObjectTranslator::ToText(const ScriptHandle& handle) {
    if (!handle.IsAlive()) return "null";
    if (!handle.engineType) return handle.type->fullName;
    return fmt::format("{} ({})", static_cast<const Object*>(handle.object)->GetName(), handle.type->fullName);
}

int ObjectTranslator::GetObjCnt() {
    int count = 0;
    ForEachHandle([&](const ScriptHandle&) { ++count; });
    return count;
}

int ObjectTranslator::GetNullObjCnt() {
    int count = 0;
    ForEachHandle([&](const ScriptHandle& handle) { count += handle.IsAlive() ? 0 : 1; });
    return count;
}

void ObjectTranslator::OpenLuaObjectStatistic() {
    openLuaNilDebug = true;
}

void ObjectTranslator::PrintLuaObject() {
    if (!openLuaNilDebug || !LuaState::GetLatest()) return;
    // Taken before the collection below, so it may exceed the number of lines in the file.
    const int count = GetObjCnt();
    Debugger::Log("ObjectTranslator.PrintLuaObject objects.count[{0}]\tobjectsBackMap.Count[{1}]", count, count);
    lua_gc(LuaState::GetLatest()->GetMainThread(), LUA_GCCOLLECT, 0);

    // Objects adopted before the statistic began have no origin and share number 0, hence a
    // multimap; they come first, and noted ones count from 1.
    std::multimap<int, std::string> lines;
    ForEachHandle([&](const ScriptHandle& handle) {
        const ScriptHandle::Origin origin = handle.origin ? *handle.origin : ScriptHandle::Origin();
        lines.emplace(origin.number,
                      fmt::format("id[{0}]\tcurrent_name[{1}]\tadd_name[{2}]\ttrace[{3}]\n", origin.number,
                                  ToText(handle), origin.name, ReplaceAll(origin.scriptStack, "\n", "|")));
    });
    std::string text;
    for (const auto& [number, line] : lines) text += line;

    if (Application::Options.writablePath.empty()) throw std::runtime_error("there is no writable area");
    static int counter = 0;
    // The first file is snap0.txt, and a failed write still uses up its number.
    ReplaceFile(fmt::format("{}/snap{}.txt", Application::Options.writablePath, counter++), AsBytes(text));
}

}  // namespace ferro
