// The half of LuaScriptMgr that serves functions which work on the stack themselves.
#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/binding/Dispatch.h"

namespace ferro {

// Only a real string passes: a number is logged as a type error instead of being converted. Nil or
// an absent argument gives nullopt without a log line, so callers may treat the argument as
// optional.
std::optional<Bytes> LuaScriptMgr::GetStringBuffer(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) return ToBytes(Convert<std::string_view>::Get(L, index));
    if (!lua_isnoneornil(L, index)) LogTypeError(L, index, "string");
    return std::nullopt;
}

std::optional<std::string> LuaScriptMgr::GetLuaString(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return std::nullopt;
        case LUA_TBOOLEAN: return BLog::Format("{0}", lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: return fmt::format("{}", lua_tonumber(L, index));
        case LUA_TSTRING: return GetString(L, index);
        default: break;
    }
    if (const ScriptHandle* handle = ScriptHandle::At(L, index)) {
        // A dead object yields "" and a logged error, whereas nil yields nullopt, so a caller can
        // tell the two apart.
        if (handle->IsAlive()) return ObjectTranslator::ToText(*handle);
        LuaState::LogScriptError(L, "string expected, got nil");
        return "";
    }
    const LuaValue value(L, index);
    return LuaCall(L, "tostring").Invoke<std::string>(value);
}

bool LuaScriptMgr::CheckArgsCount(lua_State* L, int count) {
    // The match is exact, and an explicit trailing nil counts: f(1, nil) has two arguments.
    if (lua_gettop(L) == count) return true;
    LuaState::LogScriptError(
        L, fmt::format("no overload for method '{}' takes '{}' arguments", GetErrorFunc(L), lua_gettop(L)));
    return false;
}

std::string LuaScriptMgr::GetErrorFunc(lua_State* L) {
    const MemberInfo* member = Dispatch::FindRunningMember(L);
    return member ? member->fullName : "";
}

bool LuaScriptMgr::PushLuaTable(lua_State* L, std::string_view path) {
    ReserveStack(L);
    // Success leaves the table on the stack for the caller to pop.
    if (LuaState::PushGlobal(L, path) == LUA_TTABLE) return true;
    lua_pop(L, 1);

    const std::string_view first = path.substr(0, path.find('.'));
    const bool firstIsTable = LuaState::PushGlobal(L, first) == LUA_TTABLE;
    lua_pop(L, 1);
    // For "a.b", a nil stays on the stack when "a" is no table; when only "b" is at fault, nothing
    // stays.
    if (!firstIsTable) lua_pushnil(L);
    LuaState::LogScriptError(L, fmt::format("Push lua table {} failed", firstIsTable ? path : first));
    return false;
}

bool LuaScriptMgr::PushLuaFunction(lua_State* L, std::string_view path) {
    ReserveStack(L);
    if (LuaState::PushGlobal(L, path) == LUA_TFUNCTION) return true;
    lua_pop(L, 1);

    // Only to say which table on the way is missing, if one is.
    const LuaStackGuard guard(L);
    // For "a.b.f" this checks "a.b", and the guard drops whatever PushLuaTable leaves. A name
    // without a dot has no table to check, so nothing is logged.
    if (const size_t dot = path.rfind('.'); dot != path.npos && dot > 0) PushLuaTable(L, path.substr(0, dot));
    return false;
}

}  // namespace ferro
