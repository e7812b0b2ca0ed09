#pragma once

// Lua built as C++, where an error unwinds like an exception. Its functions have C linkage all the same.
#include <lua.hpp>

namespace ferro {

/// Puts the stack's height back when it goes.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* L) : mThread(L), mTop(lua_gettop(L)) {}
    LuaStackGuard(const LuaStackGuard&) = delete;
    ~LuaStackGuard() { lua_settop(mThread, mTop); }

    int GetTop() const { return mTop; }

private:
    lua_State* mThread;
    int mTop;
};

/// Turns an index counted from the top into one that stays right while more is pushed.
inline int AbsoluteIndex(lua_State* L, int index) {
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

/// Makes room for `count` more values and the few that a conversion needs on the way. Throws when there is none.
void ReserveStack(lua_State* L, int count = 0);

}  // namespace ferro
