/*
 * Turns log calls into stamped lines and hands them to the alert hook, the console and the file.
 * Runtime and script lines meet in WriteStamped, which alerts on errors, builds the line and
 * passes it on to WriteLog; debug lines go to WriteLog directly. One Logger holds the shared
 * state, and its mutex guards the files and the hooks. The mutex is not recursive, so hooks and
 * further logging must run outside it.
 */
#include "core/BLog.h"

#include <array>
#include <ctime>
#include <mutex>

#include "core/LogFiles.h"
#include "core/Paths.h"
#include "platform/binding/Debugger.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

// Indexed by BLog::Level, so the order must follow that enum.
constexpr std::array kLevelNames = {"Critical", "Error", "Maintance", "Warn", "Info", "Debug", "Count"};

std::string LocalTime(const char* layout) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime returns 0 when the text and its terminator exceed 32 characters, which makes the
    // result empty.
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), layout, &local)};
}

struct Logger {
    std::mutex mutex;
    LogFiles files{LocalTime("log_%Y_%m_%d")};
    // Const after construction, so WriteStamped reads it without the mutex.
    const std::string ymd = LocalTime("%Y-%m-%d");
    std::atomic<bool> isOpen = false;
    BLog::AlertHook alertWindow;
    std::function<bool()> getOpenLogDebug;
};

// Returns a copy, so the caller can run a hook after the mutex is released; a hook that logs would
// otherwise lock it twice.
template <class T>
T Locked(T Logger::*member) {
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    return logger.*member;
}

// Before OpenLog every level reads "Info", and so does a number outside the table, such as 7.
const char* LevelName(int level) {
    const bool named = Immortal<Logger>().isOpen && level >= 0 && level < std::ssize(kLevelNames);
    return kLevelNames[named ? level : BLog::kInfo];
}

LogType ConsoleType(int level) {
    if (level == BLog::kError) return LogType::Error;
    return level == BLog::kWarn ? LogType::Warning : LogType::Log;
}

void Alert(const char* type, std::string_view text) {
    // An error that the hook logs comes back here on the same thread and stops, but is still
    // written. Other threads have their own flag and still alert.
    thread_local bool insideAlert = false;
    const BLog::AlertHook hook = Locked(&Logger::alertWindow);
    if (!hook || insideAlert) return;
    insideAlert = true;
    Guarded("alert hook", [&] { hook(type, std::string(text), true); });
    insideAlert = false;
}

}  // namespace

void BLog::SetAlertWindow(AlertHook hook) {
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    // After the swap the old hook lies in the parameter, which is destroyed after the lock is
    // released.
    logger.alertWindow.swap(hook);
}

void BLog::SetGetOpenLogDebug(std::function<bool()> hook) {
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    logger.getOpenLogDebug.swap(hook);
}

void BLog::LuaLog(int level, std::string_view text) {
    WriteStamped(level, "Lua", kScriptAlert, text);
}

void BLog::DummyLog(std::string_view text) {
    EngineLog::Write(LogType::Log, text);
}

void BLog::BindDebugger() {
    Debugger::log = Log<>;
    Debugger::logWarning = LogWarning<>;
    Debugger::logError = LogError<>;
    Debugger::luaLog = LuaLog;
}

void BLog::OpenLog() {
    BindDebugger();
    Logger& logger = Immortal<Logger>();
    logger.isOpen = true;
    std::unique_lock lock(logger.mutex);
    const std::optional<std::string> failure = logger.files.Begin(Paths::m_persistent_data_path);
    // LogError below ends in WriteLog, which takes this mutex again.
    lock.unlock();
    if (failure) {
        LogError("Rename log file to lastLog failed, platform = {0} error = {1}", Paths::GetPlatForm(), *failure);
    }
}

std::string BLog::GetLogPath() {
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    return logger.files.GetFolder();
}

std::string BLog::GetGameLogPath() {
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    return logger.files.GetCurrentFile();
}

std::string BLog::Fill(std::string_view format, fmt::format_args args) {
    try {
        return fmt::vformat(format, args);
    } catch (const fmt::format_error&) {
        std::string text(format);
        // The arguments are appended until the first missing index: "{0} {5}" with the single
        // argument "a" gives "{0} {5} a".
        for (int i = 0; args.get(i); ++i) text += fmt::vformat(fmt::format(" {{{}}}", i), args);
        return text;
    }
}

bool BLog::IsDebugOn() {
    const std::function<bool()> hook = Locked(&Logger::getOpenLogDebug);
    return hook && hook();
}

void BLog::RuntimeLog(int level, std::string_view text) {
    if (!text.empty()) WriteStamped(level, "Engine", kRuntimeAlert, text);
}

void BLog::WriteStamped(int level, std::string_view origin, const char* alertType, std::string_view text) {
    // Comes before the level check in WriteLog, so an error alerts even when m_record_level keeps
    // it out of the file.
    if (level == kError) Alert(alertType, text);
    const std::string line = fmt::format("[BLog][{} {}] {} ({}): {}", Immortal<Logger>().ymd, LocalTime("%H:%M:%S"),
                                         origin, LevelName(level), text);
    // Outside our lock: EngineLog holds its own while its hooks log here.
    if (m_out_to_console || EngineLog::IsVerbose()) EngineLog::Write(ConsoleType(level), line);
    WriteLog(level, line);
}

void BLog::WriteLog(int level, std::string_view line) {
    // Higher numbers are less serious: a record level of kWarn (3) lets 0 to 3 through and drops
    // kInfo (4) and kDebug (5).
    if (level > m_record_level || line.empty()) return;
    Logger& logger = Immortal<Logger>();
    const std::scoped_lock lock(logger.mutex);
    logger.files.Append(line, m_log_max_line_count);
}

}  // namespace ferro
