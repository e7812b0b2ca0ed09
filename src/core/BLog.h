#pragma once

#include <fmt/format.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ferro {

/// The game's log: stamped lines for the log file and the console. It may be used from any thread.
///
/// "{0}", "{1}" ... in a format take the arguments; a format without arguments is written as it stands. Booleans read
/// "True" and "False". An enumerator reads as its `ToString(value)` where there is one, else as its number.
class BLog {
public:
    enum Level : int { kCritical, kError, kMaintance, kWarn, kInfo, kDebug, kCount };

    /// The alert hook's type for errors of the runtime and for errors of the scripts.
    static constexpr const char* kRuntimeAlert = "runtime";
    static constexpr const char* kScriptAlert = "lua";

    /// Lines above this level do not reach the file.
    static inline std::atomic<int> m_record_level = kDebug;
    static inline std::atomic<int> m_log_max_line_count = 20000;
    static inline std::atomic<bool> m_out_to_console = false;

    /// Switches of the configuration that are only kept here.
    static inline bool m_out_to_file = true;
    static inline bool m_up_bug_log_level = false;
    static inline bool m_log_isConfusion = false;
    static inline bool m_log_by_stream_write = false;
    static inline bool m_log_by_agent = true;

    /// The hooks run on the thread that logs, under no lock of ours, but perhaps inside a hook of EngineLog: they must
    /// not log while they hold a lock. Errors that the alert hook logs do not reach it again.
    using AlertHook = std::function<void(const std::string& type, const std::string& content, bool upload)>;
    static void SetAlertWindow(AlertHook hook);
    static void SetGetOpenLogDebug(std::function<bool()> hook);

    template <class... Args>
    static void Log(std::string_view format, const Args&... args) {
        RuntimeLog(kInfo, Format(format, args...));
    }

    template <class... Args>
    static void LogWarning(std::string_view format, const Args&... args) {
        RuntimeLog(kWarn, Format(format, args...));
    }

    template <class... Args>
    static void LogWarningOrError(std::string_view format, const Args&... args) {
        RuntimeLog(kWarn, Format(format, args...));
    }

    /// Also calls the alert hook.
    template <class... Args>
    static void LogError(std::string_view format, const Args&... args) {
        RuntimeLog(kError, Format(format, args...));
    }

    /// An unstamped line for the file alone, while the debug hook answers true.
    template <class... Args>
    static void LogDebug(std::string_view format, const Args&... args) {
        if (!IsDebugOn()) return;
        if (format.find("LuaLog") == std::string_view::npos) return WriteLog(kDebug, Format(format, args...));
        WriteLog(kDebug, (std::string(format) + ... + Format(" {0}", args)));
    }

    /// A line of the scripts. At the error level it also calls the alert hook.
    static void LuaLog(int level, std::string_view text);
    /// Writes to the console, whatever `m_out_to_console` says.
    static void DummyLog(std::string_view text);

    /// Starts the log in the writable area and moves the last run's files to "last_log_<n>.log". Earlier lines reach
    /// no file.
    static void OpenLog();
    /// Lets the binding write here. OpenLog does this.
    static void BindDebugger();
    /// Every line is flushed as it is written, so nothing is left to do at quit.
    static void QuitGame() {}

    /// The folder of the log files, and the file being written; empty until there is one.
    static std::string GetLogPath();
    static std::string GetGameLogPath();

    /// Fills a format as the log does. One that does not fit its arguments is followed by them instead.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            return FillPrintable(format, Printable(args)...);
        }
    }
    /// The same for arguments that are only known at run time.
    static std::string Fill(std::string_view format, fmt::format_args args);

private:
    template <class T>
    static decltype(auto) Printable(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::atomic<bool>>) {
            return value ? std::string_view("True") : std::string_view("False");
        } else if constexpr (!std::is_enum_v<T>) {
            return value;
        } else if constexpr (requires { ToString(value); }) {
            return ToString(value);
        } else {
            return static_cast<long long>(value);
        }
    }

    template <class... Args>
    static std::string FillPrintable(std::string_view format, const Args&... args) {
        return Fill(format, fmt::make_format_args(args...));
    }

    static bool IsDebugOn();
    static void RuntimeLog(int level, std::string_view text);
    static void WriteStamped(int level, std::string_view origin, const char* alertType, std::string_view text);
    static void WriteLog(int level, std::string_view line);
};

}  // namespace ferro
