/*
 * Forwards script log lines to the installed sink; only at error level are the script and native
 * stacks gathered, and without a sink no text is built.
 */
#include "platform/binding/Debugger.h"

#include "platform/binding/LuaState.h"
#include "platform/engine/base/EngineLog.h"

namespace ferro {

void Debugger::LuaLog(int level, std::string_view text) {
    if (luaLog) luaLog(level, level == kErrorLevel ? WithStacks(text) : std::string(text));
}

std::string Debugger::WithStacks(std::string_view text) {
    LuaState* lua = LuaState::GetLatest();
    return fmt::format("{}\n Lua stack trace: {}\n Native stack trace:\n{}", text, lua ? lua->GetScriptStack() : "",
                       EngineLog::CaptureStackTrace());
}

}  // namespace ferro
