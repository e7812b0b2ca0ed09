#pragma once

struct lua_State;

namespace ferro {

/// Keeps out of `Cookies` what could not be saved. A refused assignment is logged and the script goes on.
class CookieGuard {
public:
    /// Makes the global `Cookies` a new, guarded table.
    static void Install(lua_State* L);

    /// Calls `store`, which stores a saved table, as `lua_cpcall` does. Meanwhile the guard also lets in the boolean
    /// keys that inner tables may hold.
    static int CallWhileLoading(lua_State* L, int (*store)(lua_State*), void* context);

private:
    /// The `__newindex` of every guarded table.
    static int CheckNewType(lua_State* L);
};

}  // namespace ferro
