/*
 * Connects a Lua state to the script packages and the log. `require` reaches Loader, which lets
 * SearchPackages turn the module name into a file name, fetch the source through LuaScriptMgr and
 * compile it; `require` then runs the chunk. RunModule shares the naming and fetching but runs the
 * source itself, while DoFile reads plain files found through Paths. The replacements for `print`
 * and `error` both build their text with JoinArguments.
 */
#include "core/LuaStatic.h"

#include <chrono>

#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "platform/binding/Debugger.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

constexpr std::string_view kEnding = ".lua";
constexpr float kSlowLoadMilliseconds = 100;
/// Behind the searcher of preloaded modules, ahead of those of plain files.
constexpr int kSearcherPosition = 2;

// The ending goes first, or its dot would become a slash too. "ui.main", "ui.main.lua" and
// "ui/main.lua" all give "ui/main.lua".
std::string ModuleFileName(std::string_view name) {
    if (name.ends_with(kEnding)) name.remove_suffix(kEnding.size());
    return ReplaceAll(name, ".", "/").append(kEnding);
}

// The result is a view, so use it before the value is popped, as JoinArguments does.
std::string_view TextOnTop(lua_State* L) {
    return lua_isstring(L, -1) ? Convert<std::string_view>::Get(L, -1) : "";
}

/// Leaves the chunk, or the compiler's message, on the stack.
bool Compile(lua_State* L, ByteView source, const std::string& chunkName) {
    return luaL_loadbuffer(L, AsText(source).data(), source.size(), chunkName.c_str()) == 0;
}

// The raw write keeps a `__newindex` on the globals table from intercepting the definition.
void SetGlobalFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, function);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

std::string JoinArguments(lua_State* L) {
    std::string text;
    for (int index = 1, count = lua_gettop(L); index <= count; ++index) {
        // Looked up for each argument, so a `tostring` that scripts have replaced is the one used.
        // Nil arguments count as well: (1, nil, "a") gives "1", "nil" and "a" with tabs between.
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) luaL_error(L, "must return a string to print");
        text.append(index > 1 ? "\t" : "").append(TextOnTop(L));
        lua_pop(L, 1);
    }
    return text;
}

int Print(lua_State* L) {
    const LuaTable config = LuaScriptMgr::GetLuaTable("ConfigTable", true);
    // Without a ConfigTable printing is on; with one, "open_lua_print" must read "1". The
    // arguments are joined only when they will be logged, so muted prints never call `tostring`.
    if (!config || config["open_lua_print"].ToString() == "1") Debugger::LuaLog(Debugger::kInfoLevel, JoinArguments(L));
    return 0;
}

std::string AskForTraceback() {
    // The scripts' function may itself call `error`.
    static bool asking = false;
    if (asking) return "";
    const LuaFunction traceback = LuaScriptMgr::GetTraceback();
    if (!traceback) {
        Debugger::LogWarning("Lua function {0} not exists", "traceback");
        return "";
    }
    asking = true;
    // Clears the flag on every way out, exceptions included. If it stayed set, all later errors
    // would be logged without a traceback.
    const struct Done {
        ~Done() { asking = false; }
    } done;
    return traceback.Invoke<std::string>("").value_or("");
}

// Nothing is raised, so a `pcall` around `error` sees success and the script runs on.
int Error(lua_State* L) {
    const std::string text = JoinArguments(L);
    LuaState::LogScriptError(L, text + AskForTraceback());
    return 0;
}

// One result, the chunk, tells `require` that the module is found; none sends it on to the next
// searcher. A source that does not compile is logged and then also counts as not found, its
// message being dropped with the stack.
int SearchPackages(lua_State* L) {
    const auto start = std::chrono::steady_clock::now();
    const std::string name = ModuleFileName(luaL_checkstring(L, 1));
    const std::optional<Bytes> source = LuaScriptMgr::Loader(name);
    if (!source) return 0;
    if (!Compile(L, *source, name)) {
        Debugger::LogError("file {0} failed\n{1}", name, TextOnTop(L));
        return 0;
    }

    // Covers fetching and compiling only. The chunk runs later, so modules it requires in turn are
    // not counted twice.
    const float elapsed = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    LuaStatic::LoadLuaTotalTime += elapsed;
    ++LuaStatic::LoadLuaCount;
    if (elapsed > kSlowLoadMilliseconds) {
        Debugger::Log("[timeLog] Load lua {0}, 耗时 = {1} ms, frame = {2}", name, elapsed, Time::GetFrameCount());
    }
    return 1;
}

}  // namespace

// The package library must be open already, because AddLuaLoader edits `package.loaders`.
void LuaStatic::OpenLibs(lua_State* L) {
    lua_atpanic(L, Panic);
    SetGlobalFunction(L, "dofile", DoFile);
    AddLuaLoader(L);
}

void LuaStatic::ReplacePrintAndError(lua_State* L) {
    SetGlobalFunction(L, "print", Print);
    SetGlobalFunction(L, "error", Error);
}

LuaState::Results LuaStatic::RunModule(std::string_view name) {
    const std::string file = ModuleFileName(name);
    if (const std::optional<Bytes> source = LuaScriptMgr::Loader(file)) {
        return LuaScriptMgr::GetInstance().lua.LuaLoadBuffer(*source, file);
    }
    Debugger::LuaLog(Debugger::kErrorLevel, fmt::format("Load lua file failed: {}", name));
    return std::nullopt;
}

void LuaStatic::AddLuaLoader(lua_State* L) {
    const LuaStackGuard guard(L);
    LuaState::PushGlobal(L, "package.loaders");
    // Moves from the end so that no searcher is overwritten: with four, 4 goes to 5, 3 to 4 and 2
    // to 3, which frees slot 2.
    for (int position = static_cast<int>(lua_objlen(L, -1)); position >= kSearcherPosition; --position) {
        lua_rawgeti(L, -1, position);
        lua_rawseti(L, -2, position + 1);
    }
    lua_pushcfunction(L, Loader);
    lua_rawseti(L, -2, kSearcherPosition);
}

int LuaStatic::Loader(lua_State* L) {
    // A C++ exception must not unwind through Lua's own frames, so it becomes a Lua error that the
    // caller of `require` receives.
    try {
        return SearchPackages(L);
    } catch (const std::exception& failure) {
        return luaL_error(L, "%s", failure.what());
    }
}

int LuaStatic::DoFile(lua_State* L) {
    std::filesystem::path name = luaL_checkstring(L, 1);
    if (!name.has_extension()) name += kEnding;
    // An absolute path is tried as it stands. If that fails, or the path is relative, the writable
    // copy or the packaged file is read. When neither exists the script gets no results and no
    // error.
    std::optional<Bytes> source = name.is_absolute() ? ReadFile(name) : std::nullopt;
    if (!source) source = ReadFile(Paths::GetReadablePath(name.string()));
    if (!source) return 0;

    // Removes the arguments, so that after the call the stack height is exactly the number of the
    // file's results.
    lua_settop(L, 0);
    if (!Compile(L, *source, name)) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L);
}

// Lua ends the process once a panic function returns, so this line is the last trace of the error.
int LuaStatic::Panic(lua_State* L) {
    Debugger::LuaLog(Debugger::kErrorLevel,
                     fmt::format("PANIC: unprotected error in call to Lua API ({})", TextOnTop(L)));
    return 0;
}

}  // namespace ferro
