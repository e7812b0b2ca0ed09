#pragma once

#include <string>

namespace ferro {

/// The user's desktop around the game's window. A headless run leaves it alone. Main thread only.
class Desktop {
public:
    static void CopyToClipboard(const std::string& text);
    static void OpenUrl(const std::string& url);
    static void SetBusyCursor(bool busy);
    /// From 0, the dimmest that can still be read, to 1.
    static void SetBrightness(float level);
    static void KeepScreenAwake();
    /// The nearest thing to a phone's short vibration.
    static void FlashWindow();
    /// Logs the text and draws the user's eye to the window.
    static void Notify(const std::string& title, const std::string& text);
    /// Waits for the user's answer; with no user the answer is no.
    static bool Confirm(const std::string& title, const std::string& question);
};

}  // namespace ferro
