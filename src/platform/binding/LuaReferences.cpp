#include "platform/binding/LuaReferences.h"

namespace ferro {

int LuaReferences::Take(lua_State* L, int index) {
    ReserveStack(L);
    Collect(L);
    lua_pushvalue(L, index);
    ++mHeld;
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaReferences::Drop(int number) {
    --mHeld;
    const std::scoped_lock lock(mMutex);
    mDropped.push_back(number);
}

void LuaReferences::Collect(lua_State* L) {
    // Giving a reference back never runs the collector, so nothing can drop one while the lock is held.
    const std::scoped_lock lock(mMutex);
    for (const int number : mDropped) luaL_unref(L, LUA_REGISTRYINDEX, number);
    mDropped.clear();
}

}  // namespace ferro
