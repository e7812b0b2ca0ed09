#pragma once

struct lua_State;

namespace ferro {

/// Keeps out of `Cookies` what could not be saved. A refused assignment is logged and the script goes on.
class CookieGuard {
public:
    /// Makes the global `Cookies` a new, guarded table.
    static void Install(lua_State* L);

    /// Calls the chunk of a saved table, which lies on top of the stack, as `lua_pcall` does.
    static int RunSavedText(lua_State* L);

private:
    /// The `__newindex` of every guarded table.
    static int CheckNewType(lua_State* L);
};

}  // namespace ferro
