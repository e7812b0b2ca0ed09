#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/base/Math.h"

namespace ferro {

class SoftKeyboard;

/// The soft keyboard of the text input widget. Before the first Open it is inactive and empty. Main thread only.
class BAndroidKeyboard {
public:
    static BAndroidKeyboard& instance();
    /// Always one plain line: only `initialText` and `secure` count.
    static BAndroidKeyboard& Open(std::string initialText, int type, bool correction, bool multiline, bool secure,
                                  bool alert, std::string_view placeholder, int keyboardtype);

    bool active() const;
    /// False closes it; true does nothing.
    void SetActive(bool active);
    bool wasCanceled() const;
    bool done() const;
    std::string text() const;
    void SetText(std::string text);

    /// The keyboard's height in pixels with the text box above it; 0 when it covers nothing.
    int akeyboardheight() const;
    /// In pixels from the top left; all 0 when it covers nothing.
    static Rect GetKeyboardRect();
    void SetPosition(float /*x*/, float /*y*/) {}

    /// The host reports no height of its own.
    static constexpr int ScreenHeight = 0;

private:
    std::shared_ptr<SoftKeyboard> mKeyboard;
};

/// The host lays its keyboard out without being told about the game's screen.
class BKeyboard {
public:
    static void SetHorizontal(bool /*isHorizontal*/) {}
    static void SetUIScreenSize() {}
};

}  // namespace ferro
