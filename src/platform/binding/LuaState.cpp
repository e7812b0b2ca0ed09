/*
 * Owns one Lua state, runs chunks and protected calls in it, and turns their failures into log
 * lines. The constructor stores a traceback handler under a fixed registry number, which later
 * calls use to add the stack to a message before it unwinds. Logging an error leads back here:
 * Debugger takes the latest state and asks GetScriptStack, which describes the thread that
 * LogScriptError noted, or else the main one. Lookups work on the main thread's stack and restore
 * its height.
 */
#include "platform/binding/LuaState.h"

#include <cstdlib>

#include "platform/binding/BaseTypes.h"
#include "platform/binding/Debugger.h"
#include "platform/binding/Int64.h"
#include "platform/engine/base/Threads.h"

namespace ferro {
namespace {

// The first reference that a new state hands out.
constexpr int kMessageHandlerReference = 1;

// The state constructed last. Destroying it leaves null, even if an older state still lives.
LuaState* gLatest = nullptr;

// The allocator's user data is the LuaState, which makes finding it from any Lua thread free.
void* Allocate(void*, void* memory, size_t, size_t newSize) {
    // Null `memory` makes realloc act as malloc, so this covers new blocks as well as resized
    // ones.
    if (newSize > 0) return std::realloc(memory, newSize);
    std::free(memory);
    return nullptr;
}

// Its upvalue is debug.traceback as it was before any script ran.
int AddTraceback(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    if (lua_isstring(L, 1)) {
        lua_pushvalue(L, 1);
    } else {
        // An error value such as a table has no text, so its type is reported in its place.
        lua_pushfstring(L, "(an error of type %s)", luaL_typename(L, 1));
    }
    // Level 1 would be this handler itself; 2 starts the trace at what was running when the error
    // arose.
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

std::string PopMessage(lua_State* L) {
    // Copied before the pop, after which Lua may collect the string.
    std::string message = lua_isstring(L, -1) ? Convert<std::string>::Get(L, -1) : "(no message)";
    lua_pop(L, 1);
    return message;
}

// Calls and pops the function on top of the stack. It logs nothing, since it serves the log.
std::optional<std::string> AskForStack(lua_State* L) {
    lua_pushliteral(L, "");
    const bool answered = lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1);
    std::string stack = PopMessage(L);
    return answered ? std::optional(std::move(stack)) : std::nullopt;
}

}  // namespace

LuaState::LuaState()
    : mMainThread(lua_newstate(Allocate, this)),
      mReferences(std::make_shared<LuaReferences>(mMainThread)),
      mClasses(mMainThread) {
    lua_State* L = mMainThread;
    // lua_newstate gives null when memory runs out; nothing may touch the state before this check.
    if (!L) throw std::bad_alloc();
    luaL_openlibs(L);
    PushGlobal(L, "debug.traceback");
    lua_pushcclosure(L, AddTraceback, 1);
    // Must be the first luaL_ref in the registry, since PushMessageHandler relies on the number;
    // opening types earlier could take it.
    if (luaL_ref(L, LUA_REGISTRYINDEX) != kMessageHandlerReference) throw std::logic_error("unexpected Lua registry");

    ObjectTranslator::Open(L);
    OpenInt64(L);
    RegisterBaseTypes(*this);
    lua_settop(L, 0);
    // Set last, so GetLatest never yields a state whose types are still being registered.
    gLatest = this;
}

LuaState::~LuaState() {
    if (gLatest == this) gLatest = nullptr;
    // Comes before lua_close, because finalizers run in there and references can outlive the
    // state: both must already see a null main thread.
    mReferences->Close();
    lua_close(mMainThread);
}

LuaState& LuaState::Of(lua_State* L) {
    void* state = nullptr;
    // Coroutines share their main thread's allocator, so any of them leads to the same LuaState.
    // Replacing the allocator would break this.
    lua_getallocf(L, &state);
    return *static_cast<LuaState*>(state);
}

LuaState* LuaState::GetLatest() {
    // Other threads get null, so an error logged on a worker carries no script stack.
    return MainThread::IsCurrent() ? gLatest : nullptr;
}

LuaState::Results LuaState::DoString(std::string_view text, const std::string& chunkName) {
    return LuaLoadBuffer(AsBytes(text), chunkName);
}

LuaState::Results LuaState::LuaLoadBuffer(ByteView bytes, const std::string& chunkName, std::string* error) {
    lua_State* L = mMainThread;
    ReserveStack(L);
    const LuaStackGuard guard(L);
    PushMessageHandler(L);
    const int handler = lua_gettop(L);
    if (luaL_loadbuffer(L, AsText(bytes).data(), bytes.size(), chunkName.c_str()) == 0 &&
        lua_pcall(L, 0, LUA_MULTRET, handler) == 0) {
        // The handler lies just below the chunk, so whatever the chunk returned starts one slot
        // above it.
        return Convert<LuaVarargs>::Get(L, handler + 1);
    }
    // A syntax error arrives without a traceback, since the handler runs only for errors raised
    // during lua_pcall.
    const std::string message = PopMessage(L);
    if (error) *error = message;
    Debugger::LuaLog(Debugger::kErrorLevel, message);
    return std::nullopt;
}

LuaValue LuaState::GetGlobal(std::string_view path) const {
    ReserveStack(mMainThread);
    const LuaStackGuard guard(mMainThread);
    PushGlobal(mMainThread, path);
    return {mMainThread, -1};
}

LuaFunction LuaState::GetFunction(std::string_view path, bool logMiss) const {
    LuaFunction function(GetGlobal(path));
    if (!function && logMiss) Debugger::LogWarning("Lua function {0} not exists", path);
    return function;
}

LuaTable LuaState::GetTable(std::string_view path, bool logMiss) const {
    LuaTable table(GetGlobal(path));
    if (!table && logMiss) Debugger::LogWarning("Lua table {0} not exists", path);
    return table;
}

LuaTable LuaState::GetGlobals() const {
    return LuaTable(LuaValue(mMainThread, LUA_GLOBALSINDEX));
}

LuaTable LuaState::NewTable() const {
    ReserveStack(mMainThread);
    const LuaStackGuard guard(mMainThread);
    lua_newtable(mMainThread);
    return LuaTable(LuaValue(mMainThread, -1));
}

std::string LuaState::GetScriptStack() {
    lua_State* L = mFailingThread ? mFailingThread : mMainThread;
    if (!lua_checkstack(L, LUA_MINSTACK)) return "";
    const LuaStackGuard guard(L);
    // A "traceback" that itself logs an error must not be asked again.
    if (!mAskingForStack && PushGlobal(L, "traceback") == LUA_TFUNCTION) {
        // If that function logs an error, the nested call finds the flag set and goes straight to
        // the built-in handler.
        mAskingForStack = true;
        const std::optional<std::string> stack = AskForStack(L);
        mAskingForStack = false;
        if (stack) return *stack;
    }
    // Reached when the scripts' own function is missing, fails or returns no text. Leftovers of
    // that attempt stay below and go with the guard.
    PushMessageHandler(L);
    return AskForStack(L).value_or("");
}

int LuaState::PushGlobal(lua_State* L, std::string_view path) {
    size_t dot = path.find('.');
    // For "a.b.c" this pushes `a`, then the loop replaces it by `b` and that by `c`, so exactly
    // one value is added. A step into something other than a table gives nil. Raw reads keep
    // metamethods from running or raising errors.
    Push(L, path.substr(0, dot));
    lua_rawget(L, LUA_GLOBALSINDEX);
    while (dot != std::string_view::npos) {
        path.remove_prefix(dot + 1);
        dot = path.find('.');
        if (lua_istable(L, -1)) {
            Push(L, path.substr(0, dot));
            lua_rawget(L, -2);
        } else {
            lua_pushnil(L);
        }
        lua_remove(L, -2);
    }
    return lua_type(L, -1);
}

void LuaState::PushMessageHandler(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, kMessageHandlerReference);
}

bool LuaState::CallProtected(lua_State* L, int argumentCount, int resultCount) {
    // The function and its arguments must be on top. With height 5 and 2 arguments this is 3, the
    // function's slot; the handler moves in there and the function up to 4. Afterwards only the
    // results remain, or nothing after a failure, as logging pops the message.
    const int handler = lua_gettop(L) - argumentCount;
    PushMessageHandler(L);
    lua_insert(L, handler);
    const bool succeeded = lua_pcall(L, argumentCount, resultCount, handler) == 0;
    lua_remove(L, handler);
    if (!succeeded) LogFailedCall(L);
    return succeeded;
}

void LuaState::LogFailedCall(lua_State* L) {
    Debugger::LogError("Error {0}", PopMessage(L));
}

void LuaState::LogScriptError(lua_State* L, std::string_view text) {
    LuaState& state = Of(L);
    // The previous thread is put back afterwards, so an error logged while another is being logged
    // does not lose the outer one's thread.
    lua_State* outer = std::exchange(state.mFailingThread, L);
    Debugger::LuaLog(Debugger::kErrorLevel, text);
    state.mFailingThread = outer;
}

}  // namespace ferro
