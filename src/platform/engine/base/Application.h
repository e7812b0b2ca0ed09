#pragma once

#include <optional>
#include <string>

#include "platform/engine/base/Signal.h"

namespace ferro {

enum class Variant { Phone, Browser, MiniGame };

/// What a phone would decide, and the command line decides here. Paths have no "/" at their end.
struct LaunchOptions {
    std::string packagePath;   ///< The read-only package; a URL in the browser and mini-game variants.
    std::string writablePath;  ///< The writable area.
    Variant variant = Variant::Phone;
    int width = 1440;
    int height = 720;
    bool headless = false;  ///< No window and no audio device; everything is still drawn and mixed.
};

/// The running program as a whole. Main thread only, unless a member says otherwise.
class Application {
public:
    static constexpr const char* kEngineVersion = "1.0.0";

    /// Set before anything starts and only read afterwards, from any thread.
    static inline LaunchOptions Options;

    /// Frames a second that the loop does not exceed; 0 or less for no limit.
    static inline int TargetFrameRate = 60;

    /// Asks the loop to end after this frame. Safe in any thread and in a signal handler.
    static void Quit(int exitCode = 0);
    /// Set once Quit has been called.
    static std::optional<int> GetExitCode();
    /// Takes back a Quit, so that the loop runs on. The test programs call it between tests; it stays here because
    /// Quit may come from any thread or a signal handler, which can only set the exit code in place.
    static void CancelQuit();

    static bool IsPaused();
    static bool IsFocused();
    /// These emit their signal when the state changes.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    static Signal<bool>& PauseChanged();
    static Signal<bool>& FocusChanged();
    static Signal<>& LowMemory();
    /// The program is about to end; the scene is still whole.
    static Signal<>& Quitting();
    /// The scene is gone: the moment to join workers and close devices.
    static Signal<>& Stopped();
};

}  // namespace ferro
