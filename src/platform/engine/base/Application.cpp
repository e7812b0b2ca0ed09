/*
 * Holds the process-wide exit request, the pause and focus flags, and the signals that announce
 * changes. The exit code is an atomic of its own, apart from the state made on first use, so Quit
 * neither allocates nor locks.
 */
#include "platform/engine/base/Application.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

// Lies outside the range of int, so every exit code, 0 and -1 included, differs from it.
constexpr int64_t kStillRunning = std::numeric_limits<int64_t>::max();
std::atomic<int64_t> gExitCode = kStillRunning;

struct ApplicationState {
    bool paused = false;
    bool focused = true;
    Signal<bool> pauseChanged, focusChanged;
    Signal<> lowMemory, quitting, stopped;
};

ApplicationState& State() {
    return Immortal<ApplicationState>();
}

}  // namespace

void Application::Quit(int exitCode) {
    int64_t expected = kStillRunning;
    // Only the first Quit takes effect: after Quit(3), Quit(0) leaves 3 in place until CancelQuit.
    gExitCode.compare_exchange_strong(expected, exitCode);
}

std::optional<int> Application::GetExitCode() {
    const int64_t code = gExitCode;
    return code == kStillRunning ? std::nullopt : std::optional(static_cast<int>(code));
}

void Application::CancelQuit() {
    gExitCode = kStillRunning;
}

bool Application::IsPaused() {
    return State().paused;
}

bool Application::IsFocused() {
    return State().focused;
}

void Application::SetPaused(bool paused) {
    // The flag changes before the signal goes out, so a listener that asks IsPaused gets the new
    // state.
    if (std::exchange(State().paused, paused) != paused) PauseChanged().Emit(paused);
}

void Application::SetFocused(bool focused) {
    if (std::exchange(State().focused, focused) != focused) FocusChanged().Emit(focused);
}

Signal<bool>& Application::PauseChanged() {
    return State().pauseChanged;
}

Signal<bool>& Application::FocusChanged() {
    return State().focusChanged;
}

Signal<>& Application::LowMemory() {
    return State().lowMemory;
}

Signal<>& Application::Quitting() {
    return State().quitting;
}

Signal<>& Application::Stopped() {
    return State().stopped;
}

}  // namespace ferro
