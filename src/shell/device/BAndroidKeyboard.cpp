/*
 * Keeps one shared soft keyboard for the text input widget and measures how much of the window it
 * covers. Open puts a new keyboard into the single instance, and the state queries read from it,
 * answering false or empty while there is none. The measurements come from the host's window frame
 * instead, so they do not depend on mKeyboard.
 */
#include "shell/device/BAndroidKeyboard.h"

#include "core/BLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/input/SoftKeyboard.h"
#include "platform/host/HostActivity.h"

namespace ferro {
namespace {

constexpr int kTextBoxHeight = 180;

}  // namespace

BAndroidKeyboard& BAndroidKeyboard::instance() {
    return Immortal<BAndroidKeyboard>();
}

BAndroidKeyboard& BAndroidKeyboard::Open(std::string initialText, int /*type*/, bool /*correction*/, bool /*multiline*/,
                                         bool secure, bool /*alert*/, std::string_view /*placeholder*/,
                                         int /*keyboardtype*/) {
    instance().mKeyboard = SoftKeyboard::Open(std::move(initialText), secure);
    return instance();
}

bool BAndroidKeyboard::active() const {
    return mKeyboard && mKeyboard->IsActive();
}

void BAndroidKeyboard::SetActive(bool active) {
    // The closed keyboard is kept, so its text and its done or canceled state can still be asked
    // for.
    if (mKeyboard && !active) mKeyboard->Close();
}

bool BAndroidKeyboard::wasCanceled() const {
    return mKeyboard && mKeyboard->WasCanceled();
}

bool BAndroidKeyboard::done() const {
    return mKeyboard && mKeyboard->IsDone();
}

std::string BAndroidKeyboard::text() const {
    return mKeyboard ? mKeyboard->GetText() : "";
}

void BAndroidKeyboard::SetText(std::string text) {
    if (mKeyboard) mKeyboard->SetText(std::move(text));
}

int BAndroidKeyboard::akeyboardheight() const {
    const int height = ToInteger(GetKeyboardRect().height);
    // The text box counts only while the keyboard covers something: 680 becomes 860, but 0 stays
    // 0.
    return height > 0 ? height + kTextBoxHeight : height;
}

Rect BAndroidKeyboard::GetKeyboardRect() {
    if (!SoftKeyboard::IsVisible()) return {};
    try {
        const HostActivity::WindowFrame frame = HostActivity::GetWindowFrame();
        const int hidden = frame.height - frame.visibleBottom;
        // The window's visible part reaches its bottom edge, so nothing is covered.
        if (hidden < 1) return {};
        // With a window height of 2000, a visible top of 80 and a visible bottom of 1400, 600 rows
        // are hidden; the rectangle starts at 1400 and its height is 680.
        return {0, static_cast<float>(frame.visibleBottom), static_cast<float>(frame.width),
                static_cast<float>(hidden + frame.visibleTop)};
    } catch (const std::exception& failure) {
        BLog::Log("get android keyboard rect error {0}", failure.what());
        return {};
    }
}

}  // namespace ferro
