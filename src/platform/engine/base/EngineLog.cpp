/*
 * Prints log lines and passes them to registered hooks, and turns native stack frames into
 * readable text. One recursive mutex guards the shared state and stays held while hooks run, so a
 * hook may log or change the hooks on its own thread, while other threads wait. The verbose flag
 * is atomic and needs no lock.
 */
#include "platform/engine/base/EngineLog.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::map<int, EngineLog::Hook> hooks;
    int lastHookNumber = 0;
    // One bit for each LogType, indexed by its value; this relies on Exception being the highest.
    std::bitset<static_cast<size_t>(LogType::Exception) + 1> withStackTrace;
    bool console = true;
    std::atomic<bool> verbose = false;
    bool insideHook = false;
};

void Print(LogType type, std::string_view message) {
    FILE* stream = type == LogType::Log ? stdout : stderr;
    // The line and its end go out in one call, and the flush hands them on before the process can
    // die.
    std::fputs(fmt::format("{}\n", message).c_str(), stream);
    std::fflush(stream);
}

}  // namespace

void EngineLog::Write(LogType type, std::string_view message) {
    LogState& log = Immortal<LogState>();
    const std::scoped_lock lock(log.mutex);
    if (log.console) Print(type, message);
    // A line logged by a hook is still printed but stops here; otherwise a hook that logs would
    // call itself without end.
    if (log.insideHook || log.hooks.empty()) return;

    const std::string stackTrace = log.withStackTrace[static_cast<size_t>(type)] ? CaptureStackTrace() : "";
    log.insideHook = true;
    // Walks a copy, since a hook may add or remove hooks and so invalidate the iteration. A hook
    // removed during the round is still called in it.
    for (const auto& entry : std::map(log.hooks)) {
        // An exception from a hook is logged through Write while insideHook is set, so it reaches
        // the console only, and the remaining hooks still run.
        Guarded("log hook", [&] { entry.second(message, stackTrace, type); });
    }
    log.insideHook = false;
}

int EngineLog::AddHook(Hook hook) {
    LogState& log = Immortal<LogState>();
    const std::scoped_lock lock(log.mutex);
    log.hooks[++log.lastHookNumber] = std::move(hook);
    return log.lastHookNumber;
}

void EngineLog::RemoveHook(int number) {
    LogState& log = Immortal<LogState>();
    const std::scoped_lock lock(log.mutex);
    log.hooks.erase(number);
}

void EngineLog::SetStackTraceEnabled(LogType type, bool enabled) {
    LogState& log = Immortal<LogState>();
    const std::scoped_lock lock(log.mutex);
    log.withStackTrace[static_cast<size_t>(type)] = enabled;
}

void EngineLog::SetConsoleEnabled(bool enabled) {
    LogState& log = Immortal<LogState>();
    const std::scoped_lock lock(log.mutex);
    log.console = enabled;
}

void EngineLog::SetVerbose(bool verbose) {
    Immortal<LogState>().verbose = verbose;
}

bool EngineLog::IsVerbose() {
    return Immortal<LogState>().verbose;
}

std::string EngineLog::CaptureStackTrace() {
    std::array<void*, 12> frames{};
    const int count = backtrace(frames.data(), frames.size());
    // The names share one allocated block, so a single free releases them all. The pointer is null
    // when that allocation fails, and the trace is then empty.
    const std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames.data(), count), std::free);
    std::string trace;
    // Frame 0 is this function itself and is left out, so at most 11 lines remain.
    for (int i = 1; names && i < count; ++i) {
        trace += fmt::format("{}  at {}", i > 1 ? "\n" : "", ReadableFrame(names.get()[i]));
    }
    return trace;
}

std::string EngineLog::ReadableFrame(std::string_view frame) {
    frame = frame.substr(0, frame.rfind(" ["));
    const size_t open = frame.rfind('(');
    // The offset may also be written below the symbol.
    const size_t offset = frame.find_last_of("+-");
    if (open == std::string_view::npos || offset == std::string_view::npos || offset < open) {
        return std::string(frame.substr(frame.rfind('/') + 1));
    }
    std::string_view module = frame.substr(0, open);
    module = module.substr(module.rfind('/') + 1);
    // The closing bracket comes along with the offset: "/a/libx.so(_Z3foov+0x1c) [0x7f]" becomes
    // "libx.so(foo()+0x1c)".
    return fmt::format("{}({}{}", module, EngineLog::ReadableName(frame.substr(open + 1, offset - open - 1)),
                       frame.substr(offset));
}

std::string EngineLog::ReadableName(std::string_view symbol) {
    // Only a symbol of the ABI: "i" alone would read as the type int.
    if (!symbol.starts_with("_Z")) return std::string(symbol);
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(std::string(symbol).c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : std::string(symbol);
}

}  // namespace ferro
