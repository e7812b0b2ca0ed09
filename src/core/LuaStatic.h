#pragma once

#include "platform/binding/LuaState.h"

namespace ferro {

/// What the script host adds to Lua's own library: modules out of the script packages, `dofile`, `print` and `error`.
class LuaStatic {
public:
    /// Milliseconds that `require` has spent fetching and compiling, and how many modules it has compiled.
    static inline float LoadLuaTotalTime = 0;
    static inline int LoadLuaCount = 0;

    /// Installs the panic handler, `dofile` and the module searcher.
    static void OpenLibs(lua_State* L);
    /// From then on both write to the log, and `error` returns to its caller.
    static void ReplacePrintAndError(lua_State* L);

    /// Runs a module such as "ui.main" or "ui/main.lua" without `require` knowing of it. A failure is logged.
    static LuaState::Results RunModule(std::string_view name);

private:
    static void AddLuaLoader(lua_State* L);
    static int Loader(lua_State* L);
    static int DoFile(lua_State* L);
    static int Panic(lua_State* L);
};

}  // namespace ferro
