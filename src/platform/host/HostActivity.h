#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Signal.h"

namespace ferro {

/// The desktop's stand-in for the activity that hosts the game on a phone. Facts come from the real machine; what needs
/// an account, a shop or a camera comes from the "host" section of the settings (see docs/host.md).
/// Main thread only, unless a member says otherwise.
class HostActivity {
public:
    /// Answers one request. Requests that are mere orders, and keys that nobody knows, are answered with "".
    static std::string CallPlatformFunc(std::string_view key, std::string_view data);

    /// A file of the application package or of its expansion package; none when there is none. From any thread.
    static std::optional<Bytes> ReadBytesFromAssets4K(std::string_view path);
    static std::optional<Bytes> ReadObbBytesFromAssets4K(std::string_view path);

    /// From any thread: has `Messages` emit this at the start of the next frame.
    static void SendMessage(std::string name, std::string argument = "");
    /// What the host tells the game: a message's name and its argument.
    static Signal<const std::string&, const std::string&>& Messages();
    /// From now on the host also reports when the application is put away and brought back.
    static void ReportLifeCycle();

    /// The window's size, and the rows between which the soft keyboard and the status bar leave it visible.
    /// In pixels from the top.
    struct WindowFrame {
        int width, height, visibleTop, visibleBottom;
    };
    static WindowFrame GetWindowFrame();

    /// Whether the game ended by asking to be started again.
    static bool IsRestartRequested();

    static std::string GetPackageName();
    static std::string GetProductName();
    static std::string GetDeviceModel();
    /// The language's English name, such as "German" or "ChineseSimplified".
    static std::string GetSystemLanguage();
};

}  // namespace ferro
