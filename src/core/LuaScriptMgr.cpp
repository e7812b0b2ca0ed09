/*
 * Hosts the scripts: one instance, made by the first GetInstance, owns the Lua state, and the
 * static methods work on it. Loader takes a module's name through mLuaPath to a package path and
 * through mLuaGetBuf to its bytes. It notes the name in fileList, and DoFile skips the names noted
 * there until ClearLuaStack empties the list. Update is the per-frame entry, which calls one
 * script function at a set interval.
 */
#include "core/LuaScriptMgr.h"

#include "core/BLog.h"
#include "core/DataEncrypt.h"
#include "core/LuaStatic.h"
#include "core/cookies/CookieManager.h"
#include "platform/binding/Debugger.h"
#include "platform/engine/base/Time.h"

namespace ferro {

LuaScriptMgr::LuaScriptMgr() {
    BLog::BindDebugger();
    // Takes the state from the member and not from GetState: the slot is still empty while this
    // runs, so GetInstance would begin another host.
    LuaStatic::OpenLibs(lua.GetMainThread());
    lua.GetGlobals().Set("_LuaScriptMgr", 0);
}

// Defined here because destroying mCookies needs the whole CookieManager type, which the header
// only declares.
LuaScriptMgr::~LuaScriptMgr() = default;

LuaScriptMgr& LuaScriptMgr::Create() {
    return *(Slot() = std::unique_ptr<LuaScriptMgr>(new LuaScriptMgr()));
}

void LuaScriptMgr::SetLuaPath(LuaPathDelegate mapper) {
    if (LuaPathDelegate& held = GetInstance().mLuaPath; !held) held = std::move(mapper);
}

void LuaScriptMgr::SetLuaGetBuf(LuaGetBuffDelegate source) {
    if (LuaGetBuffDelegate& held = GetInstance().mLuaGetBuf; !held) held = std::move(source);
}

void LuaScriptMgr::Start() {
    Debugger::Log("LuaState start");
    LuaStatic::RunModule("core/global");
    LuaStatic::ReplacePrintAndError(GetState());
    LuaScriptMgr& host = GetInstance();
    // Emptied first, so that a throw for a missing "traceback" does not leave the function of an
    // earlier start.
    host.traceback = {};
    host.traceback = GetLuaFunction("traceback");
}

LuaScriptMgr::Results LuaScriptMgr::DoFile(std::string_view name) {
    return GetInstance().fileList.contains(name) ? std::nullopt : LuaStatic::RunModule(name);
}

LuaScriptMgr::Results LuaScriptMgr::DoFile(std::optional<Bytes> bytes, const std::string& name, std::string* error) {
    LuaScriptMgr& host = GetInstance();
    if (!bytes || host.fileList.contains(name)) return std::nullopt;
    DataEncrypt::LoadEncryptBufferFromMemory(*bytes);
    return host.lua.LuaLoadBuffer(*bytes, name, error);
}

LuaScriptMgr::Results LuaScriptMgr::DoString(std::string_view text) {
    return GetInstance().lua.DoString(text);
}

std::optional<Bytes> LuaScriptMgr::Loader(const std::string& name) {
    LuaScriptMgr& host = GetInstance();
    const std::string path = host.mLuaPath ? host.mLuaPath(name) : name;
    if (path.empty()) {
        Debugger::LuaLog(Debugger::kErrorLevel, fmt::format("lua error\n loader {} lua file faild", name));
        return std::nullopt;
    }
    // Kept exactly as given, so "a" and "a.lua" count as two modules.
    host.fileList.insert(name);
    return host.mLuaGetBuf ? host.mLuaGetBuf(path) : std::nullopt;
}

void LuaScriptMgr::ReloadFile(std::string_view /*name*/) {
    ClearLuaStack();
    DoFile("reload");
}

void LuaScriptMgr::ClearLuaStack() {
    GetInstance().fileList.clear();
    lua_State* const L = GetState();
    ReserveStack(L);
    const LuaStackGuard guard(L);
    if (LuaState::PushGlobal(L, "package.loaded") == LUA_TTABLE) {
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
            lua_pushvalue(L, -2);
            lua_pushnil(L);
            // Above the table lie the key, the value, the copied key and the nil, which puts it at
            // -5. Lua allows clearing an existing field during lua_next, and the loop then pops
            // the value alone, as the next step needs the key.
            lua_rawset(L, -5);
        }
    }
    Debugger::Log("Reload lua files over");
}

LuaTable LuaScriptMgr::GetLuaTable(std::string_view path, bool logMiss) {
    return GetInstance().lua.GetTable(path, logMiss);
}

LuaFunction LuaScriptMgr::GetLuaFunction(std::string_view path) {
    LuaFunction function = GetInstance().lua.GetFunction(path);
    if (!function) throw LuaScriptException(fmt::format("Lua function {} not exists", path));
    return function;
}

bool LuaScriptMgr::IsFuncExists(std::string_view path) {
    const LuaStackGuard guard(GetState());
    return PushLuaFunction(GetState(), path);
}

bool LuaScriptMgr::PushGlobalIndexToLua(std::string_view name, bool value) {
    if (!name.empty()) GetInstance().lua.GetGlobals().Set(name, value);
    return !name.empty();
}

void LuaScriptMgr::WarnOfMissing(std::string_view path) {
    Debugger::LogWarning("Lua function {0} not exists", path);
}

void LuaScriptMgr::SetLuaUpdateFun(std::string_view name) {
    // GetLuaFunction throws before the assignment, so a wrong name leaves the old function in
    // place.
    GetInstance().updateFunc = name.empty() ? LuaFunction() : GetLuaFunction(name);
}

void LuaScriptMgr::SetUpdateInterval(int ticks) {
    GetInstance()._updateInterval = std::max(ticks, 1);
}

void LuaScriptMgr::Update() {
    LuaScriptMgr& host = GetInstance();
    if (!host.updateFunc) return;
    // With an interval of 3 the index goes 1, 2, 0, and the third Update passes on the sum of
    // three frame times. The interval is at least 1, so the division is defined.
    host._updateIndex = (host._updateIndex + 1) % host._updateInterval;
    host._updateDeltaTime += Time::GetDeltaTime();
    if (host._updateIndex != 0) return;
    host.updateFunc(std::exchange(host._updateDeltaTime, 0.f));
    host.lua.Collect();
}

void LuaScriptMgr::CollectGarbage() {
    // Without this check, GetState would make a new state just to collect its garbage.
    if (!Slot()) return;
    Slot()->lua.Collect();
    lua_State* const L = GetState();
    ReserveStack(L);
    // A script's finaliser may fail.
    lua_pushcfunction(L, [](lua_State* thread) { return lua_gc(thread, LUA_GCCOLLECT, 0); });
    LuaState::CallProtected(L, 0, 0);
}

}  // namespace ferro
