#pragma once

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/binding/LuaState.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

class CookieManager;

/// A script function that the runtime cannot do without is missing.
class LuaScriptException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Owns the one script state, which is made on first use and lasts as long as the program. Main thread only.
///
/// It is kept in `Immortal<std::unique_ptr<LuaScriptMgr>>()`. Where that is emptied, the next use makes a new state,
/// and references into the old one go empty, as do the objects that lived with it.
///
/// Errors of the scripts are logged and reach no caller. A dotted path names what it holds at the moment of the call.
class LuaScriptMgr {
public:
    using Results = LuaState::Results;
    /// From a module's file name to its path in the packages; empty when they do not hold it.
    using LuaPathDelegate = std::function<std::string(std::string_view name)>;
    using LuaGetBuffDelegate = std::function<std::optional<Bytes>(std::string_view path)>;

    LuaState lua;

    static LuaScriptMgr& GetInstance() { return Slot() ? *Slot() : Create(); }
    ~LuaScriptMgr();

    /// Both keep the first they are given.
    static void SetLuaPath(LuaPathDelegate mapper);
    static void SetLuaGetBuf(LuaGetBuffDelegate source);

    /// Runs "core/global", replaces `print` and `error`, and takes "traceback" as it is now for `error` to use.
    /// Throws LuaScriptException when "traceback" is missing.
    static void Start();
    /// What Start took; empty before it, or when "traceback" was missing.
    static LuaFunction GetTraceback() { return GetInstance().traceback; }

    /// Runs a module of the packages, unless one of exactly this name has been fetched since the last reload.
    static Results DoFile(std::string_view name);
    /// Likewise for a chunk in memory, which may be a cipher buffer. This does not count as fetching it.
    static Results DoFile(std::optional<Bytes> bytes, const std::string& name, std::string* error = nullptr);
    static Results DoString(std::string_view text);
    /// A module's content, by its file name.
    static std::optional<Bytes> Loader(const std::string& name);

    /// Forgets every module and runs "reload", whatever `name` is.
    static void ReloadFile(std::string_view name);
    static void ClearLuaStack();
    /// Scripts rely on a table keeping its content through this.
    static void ClearTable(std::string_view /*name*/) {}

    static LuaTable GetLuaTable(std::string_view path, bool logMiss = false);
    /// Throws LuaScriptException when there is none.
    static LuaFunction GetLuaFunction(std::string_view path);
    /// Logs an error when a table on the way is missing.
    static bool IsFuncExists(std::string_view path);
    /// False, setting nothing, for an empty name.
    static bool PushGlobalIndexToLua(std::string_view name, bool value);

    /// A missing function is only a warning.
    template <class... Args>
    static void CallLuaFunction(std::string_view path, const Args&... args) {
        LuaCall call(GetState(), path);
        if (!call) return WarnOfMissing(path);
        call.Run(args...);
    }

    /// The first result; none for nil, a failure or a missing function.
    template <class Result, class... Args>
    static std::optional<Result> InvokeLuaFunction(std::string_view path, const Args&... args) {
        LuaCall call(GetState(), path);
        if (!call) WarnOfMissing(path);
        return call.Invoke<Result>(args...);
    }

    /// Takes the per-frame function as it is now, or drops it for an empty name. Throws as GetLuaFunction does.
    static void SetLuaUpdateFun(std::string_view name);
    /// The function is called on every `ticks`-th Update, with the time of all of them. Below 1 counts as 1.
    static void SetUpdateInterval(int ticks);
    static void Update();
    /// The scripts have no function for the fixed step.
    static void FixedUpdate() {}

    /// Cuts the scripts' handle of an object, so that it can be reused.
    template <class T>
    static void ReleaseLuaObj(T* object) {
        if (Slot()) ObjectTranslator::Release(GetState(), object);
    }
    /// Lets go of every object and asset that only the scripts' garbage holds.
    static void CollectGarbage();

    // For functions that work on the stack themselves.

    static lua_State* GetState() { return GetInstance().lua.GetMainThread(); }
    /// 0 for what is neither a number nor a text that reads as one.
    static double GetNumber(lua_State* L, int index) { return lua_tonumber(L, index); }
    /// These two log a value of the wrong type. Nil is the empty text, and no buffer.
    static std::string GetString(lua_State* L, int index) { return Convert<std::string>::Get(L, index); }
    static std::optional<Bytes> GetStringBuffer(lua_State* L, int index);
    /// Any value as text; none for nil.
    static std::optional<std::string> GetLuaString(lua_State* L, int index);
    /// Null for nil and, with an error, for anything but a `T`.
    template <class T>
    static T* GetNetObject(lua_State* L, int index) {
        return ObjectTranslator::Fetch<T>(L, index);
    }
    template <class T>
    static void Push(lua_State* L, const T& value) {
        ferro::Push(L, value);
    }
    /// Logs an error unless the stack holds exactly `count` values.
    static bool CheckArgsCount(lua_State* L, int count);
    /// "Class.Member" of the bound function that is running on `L`; empty outside one.
    static std::string GetErrorFunc(lua_State* L = GetState());
    /// On failure this logs, and pushes nil if even the first name is no table.
    static bool PushLuaTable(lua_State* L, std::string_view path);
    /// On failure this pushes nothing.
    static bool PushLuaFunction(lua_State* L, std::string_view path);

private:
    friend class CookieManager;

    LuaScriptMgr();

    static std::unique_ptr<LuaScriptMgr>& Slot() { return Immortal<std::unique_ptr<LuaScriptMgr>>(); }
    static LuaScriptMgr& Create();
    static void WarnOfMissing(std::string_view path);

    LuaPathDelegate mLuaPath;
    LuaGetBuffDelegate mLuaGetBuf;
    std::set<std::string, std::less<>> fileList;
    LuaFunction updateFunc;
    LuaFunction traceback;
    int _updateInterval = 1;
    int _updateIndex = 0;
    float _updateDeltaTime = 0;
    /// Points into the state, so it goes first when the state ends.
    std::unique_ptr<CookieManager> mCookies;
};

}  // namespace ferro
