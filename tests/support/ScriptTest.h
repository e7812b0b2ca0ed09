#pragma once

#include <gmock/gmock.h>

#include "platform/binding/Debugger.h"
#include "platform/binding/LuaState.h"
#include "support/LogCapture.h"

namespace ferro {

/// A test with a Lua state of its own, whose log lines reach `log`.
class ScriptTest : public testing::Test {
protected:
    ScriptTest() {
        const auto write = [](LogType type, const std::string& text) {
            EngineLog::Write(type, text.substr(0, text.find("\n Native stack")));
        };
        Debugger::logWarning = [write](const std::string& text) { write(LogType::Warning, text); };
        Debugger::logError = [write](const std::string& text) { write(LogType::Error, text); };
        Debugger::luaLog = [write](int level, const std::string& text) {
            write(level == Debugger::kErrorLevel ? LogType::Error : LogType::Log, text);
        };
    }

    /// Runs a chunk and gives its results as `tostring` writes them, separated by blanks.
    std::string Run(std::string_view source) {
        std::string text;
        for (const LuaValue& value : lua.DoString(source).value_or(std::vector<LuaValue>())) {
            text += (text.empty() ? "" : " ") + lua.GetFunction("tostring").Invoke<std::string>(value).value_or("?");
        }
        return text;
    }

    LogCapture log;
    LuaState lua;
};

}  // namespace ferro
