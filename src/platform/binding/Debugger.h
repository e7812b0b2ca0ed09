#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace ferro {

/// The binding's way to the game's log, which lies in a higher layer and fills these four. Each is silent until then.
/// Main thread only.
class Debugger {
public:
    static constexpr int kErrorLevel = 1;
    static constexpr int kInfoLevel = 4;

    static inline std::function<void(const std::string& text)> log;
    static inline std::function<void(const std::string& text)> logWarning;
    static inline std::function<void(const std::string& text)> logError;
    static inline std::function<void(int level, const std::string& text)> luaLog;

    template <class... Args>
    static void Log(fmt::format_string<Args...> format, const Args&... args) {
        if (log) log(fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void LogWarning(fmt::format_string<Args...> format, const Args&... args) {
        if (logWarning) logWarning(fmt::vformat(format, fmt::make_format_args(args...)));
    }

    /// Appends the script stack and the native stack.
    template <class... Args>
    static void LogError(fmt::format_string<Args...> format, const Args&... args) {
        if (logError) logError(WithStacks(fmt::vformat(format, fmt::make_format_args(args...))));
    }

    /// A line of the scripts. At kErrorLevel it gets both stacks too.
    static void LuaLog(int level, std::string_view text);

private:
    static std::string WithStacks(std::string_view text);
};

}  // namespace ferro
