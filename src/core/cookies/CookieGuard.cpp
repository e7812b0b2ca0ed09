#include "core/cookies/CookieGuard.h"

#include <lua.hpp>
#include <utility>

#include "core/BLog.h"
#include "core/cookies/CookieFile.h"

namespace ferro {
namespace {

constexpr int kMostNestedTables = 10000;

/// An inner table may have taken a boolean key unchecked. It was saved, so it has to load.
bool gLoading = false;

bool IsKey(lua_State* L, int index) {
    return lua_isstring(L, index) || (gLoading && lua_isboolean(L, index));
}

bool IsPlainValue(lua_State* L, int index) {
    return lua_isstring(L, index) || lua_isboolean(L, index);
}

bool Refuse(std::string_view reason) {
    BLog::Log(reason);
    return false;
}

int PushTable(lua_State* L) {
    lua_newtable(L);
    return lua_gettop(L);
}

void AppendCopy(lua_State* L, int list, int index) {
    lua_pushvalue(L, index);
    lua_rawseti(L, list, static_cast<int>(lua_objlen(L, list)) + 1);
}

/// Checks the table at `root` and all within it, and adds those that hold a table to the list at `parents`.
/// The tables still to be visited wait in a list, since Lua's stack is not as deep as the limit.
bool CheckTables(lua_State* L, int root, int parents) {
    const int found = PushTable(L);
    AppendCopy(L, found, root);
    int nested = 0;
    for (int next = 0; next <= nested; ++next) {
        const int nestedBefore = nested;
        lua_rawgeti(L, found, next + 1);
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
            if (!IsKey(L, -2)) return Refuse("Need Number or String Here!");
            if (lua_istable(L, -1)) {
                if (++nested > kMostNestedTables) return Refuse("Table Has Cycle!");
                AppendCopy(L, found, -1);
            } else if (!IsPlainValue(L, -1)) {
                return Refuse("Table Contains Unsupported Value! Expected [Number, String, Table].");
            }
        }
        if (next == 0 || nested > nestedBefore) AppendCopy(L, parents, -1);
        lua_pop(L, 1);
    }
    return true;
}

/// Checks the table at `root` and puts it under the guard. A refused table is left as it was.
bool Adopt(lua_State* L, int root) {
    const int guarded = PushTable(L);
    if (!CheckTables(L, root, guarded)) return false;
    lua_getglobal(L, Define::COOKIE_VAR);
    if (!lua_istable(L, -1) || !lua_getmetatable(L, -1)) return Refuse("Need Table to SetMetatable!");
    for (int i = static_cast<int>(lua_objlen(L, guarded)); i > 0; --i) {
        lua_rawgeti(L, guarded, i);
        lua_pushvalue(L, -2);
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
    return true;
}

}  // namespace

void CookieGuard::Install(lua_State* L) {
    lua_pushstring(L, Define::COOKIE_VAR);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, CheckNewType);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

int CookieGuard::CallWhileLoading(lua_State* L, int (*store)(lua_State*), void* context) {
    const bool wasLoading = std::exchange(gLoading, true);
    const int status = lua_cpcall(L, store, context);
    gLoading = wasLoading;
    return status;
}

int CookieGuard::CheckNewType(lua_State* L) {
    constexpr int kTable = 1, kKey = 2, kValue = 3;
    lua_settop(L, kValue);
    if (!lua_istable(L, kTable)) {
        Refuse("Need Table Here!");
    } else if (!IsKey(L, kKey)) {
        Refuse("Need Number or String Here!");
    } else if (lua_istable(L, kValue) ? !Adopt(L, kValue) : !IsPlainValue(L, kValue)) {
        Refuse("This Type Cannot Add to Cookies!Need[Table, Number, String]!");
    } else {
        lua_settop(L, kValue);
        lua_rawset(L, kTable);
    }
    return 0;
}

}  // namespace ferro
