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

private:
    /// The log bridge as the test found it, put back once the state, whose collection may still log, is gone.
    struct SavedBridge {
        decltype(Debugger::log) log = Debugger::log;
        decltype(Debugger::logWarning) logWarning = Debugger::logWarning;
        decltype(Debugger::logError) logError = Debugger::logError;
        decltype(Debugger::luaLog) luaLog = Debugger::luaLog;

        ~SavedBridge() {
            Debugger::log = std::move(log);
            Debugger::logWarning = std::move(logWarning);
            Debugger::logError = std::move(logError);
            Debugger::luaLog = std::move(luaLog);
        }
    } mSavedBridge;

protected:
    LogCapture log;
    LuaState lua;
};

}  // namespace ferro
