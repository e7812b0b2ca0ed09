#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace ferro {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The console of the platform layer; game code logs through BLog. It may be used from any thread.
class EngineLog {
public:
    /// Runs on the thread that logged, one call at a time. What a hook logs does not reach the hooks again.
    using Hook = std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, const Args&... args) {
        Write(LogType::Log, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, const Args&... args) {
        Write(LogType::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, const Args&... args) {
        Write(LogType::Error, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    /// Prints one line, plain ones to standard output and the others to standard error, and calls the hooks.
    static void Write(LogType type, std::string_view message);

    /// Returns the number that removes the hook.
    static int AddHook(Hook hook);
    static void RemoveHook(int number);

    /// Whether the hooks get a stack trace with messages of this type. Off for every type at first.
    static void SetStackTraceEnabled(LogType type, bool enabled);
    static void SetConsoleEnabled(bool enabled);
    /// Asks the logs of the layers above to pass every line on to this one, whatever their own switches say.
    static void SetVerbose(bool verbose);
    static bool IsVerbose();

    /// The calling thread's native stack, one frame a line: the module, and the function with the offset into it.
    /// Only exported functions are named.
    static std::string CaptureStackTrace();
    /// The name a person reads for a C++ symbol, such as `ferro::EngineLog::CaptureStackTrace()`; any other text,
    /// a C function's name included, as it is.
    static std::string ReadableName(std::string_view symbol);
    /// A frame as the C library describes it, "folder/module(symbol+offset) [address]", as the trace shows it:
    /// "module(name+offset)". A frame that names no function keeps all it has but the folder and the address.
    static std::string ReadableFrame(std::string_view frame);
};

/// A boundary: runs `action`, and logs an exception instead of passing it on. True when it ran to its end.
template <class Action>
bool Guarded(std::string_view where, Action&& action) {
    try {
        action();
        return true;
    } catch (const std::exception& failure) {
        EngineLog::Write(LogType::Exception, fmt::format("{}: {}", where, failure.what()));
        return false;
    }
}

}  // namespace ferro
