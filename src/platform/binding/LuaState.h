#pragma once

#include "platform/binding/ClassRegistry.h"
#include "platform/binding/LuaReferences.h"
#include "platform/binding/LuaValue.h"

namespace ferro {

/// A Lua state with the standard libraries, `int64`, the `System` classes and the engine's base object.
/// Main thread only.
class LuaState {
public:
    /// The results of a chunk; none when it failed.
    using Results = std::optional<std::vector<LuaValue>>;

    LuaState();
    LuaState(const LuaState&) = delete;
    ~LuaState();

    /// The state that a Lua thread belongs to.
    static LuaState& Of(lua_State* L);
    /// The one made last, whose script stack goes into the log; null when there is none.
    static LuaState* GetLatest();

    lua_State* GetMainThread() const { return mMainThread; }
    ClassRegistry& GetClasses() { return mClasses; }
    const std::shared_ptr<LuaReferences>& GetReferences() const { return mReferences; }

    /// Opens the table of that name in the open module, which may be a class's, and creates it if it is missing.
    /// Without a name it opens the global table. Throws when the name holds something else.
    void BeginModule(std::string_view name = {}) { mClasses.BeginModule(name); }
    void EndModule() { mClasses.EndModule(); }

    /// These compile and run a chunk. A failure is logged as a script error, and its text left in `error`.
    Results DoString(std::string_view text, const std::string& chunkName = "LuaState.DoString");
    Results LuaLoadBuffer(ByteView bytes, const std::string& chunkName, std::string* error = nullptr);

    /// What a dotted global path holds at this moment. Look-ups are raw.
    LuaValue GetGlobal(std::string_view path) const;
    /// Empty for a value of another type, which is a warning with `logMiss`.
    LuaFunction GetFunction(std::string_view path, bool logMiss = false) const;
    LuaTable GetTable(std::string_view path, bool logMiss = false) const;
    LuaTable GetGlobals() const;
    LuaTable NewTable() const;

    /// Lets Lua free the values whose last LuaValue has gone.
    void Collect() { mReferences->Collect(mMainThread); }

    /// What the scripts' function "traceback" answers, or Lua's own traceback where that is missing or fails.
    std::string GetScriptStack();

    // For code that works on the stack. `L` may be a coroutine.

    /// Pushes what a dotted global path holds, or nil, and returns its type.
    static int PushGlobal(lua_State* L, std::string_view path);
    /// Pushes the function that adds a traceback to an error, for lua_pcall.
    static void PushMessageHandler(lua_State* L);
    /// lua_pcall with that handler. A failure is logged and leaves no results.
    static bool CallProtected(lua_State* L, int argumentCount, int resultCount);
    /// Logs and pops the message of a failed lua_pcall.
    static void LogFailedCall(lua_State* L);
    /// Logs a script error with the stack of `L`.
    static void LogScriptError(lua_State* L, std::string_view text);

private:
    lua_State* mMainThread;
    lua_State* mFailingThread = nullptr;
    std::shared_ptr<LuaReferences> mReferences;
    ClassRegistry mClasses;
    bool mAskingForStack = false;
};

}  // namespace ferro
