#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/input/KeyCode.h"

namespace ferro {

/// The entry of one line of text, as a phone's on-screen keyboard offers it. Here it is typed on the real keyboard:
/// Return confirms, Escape cancels, Backspace and the clipboard keys edit.
class SoftKeyboard {
public:
    /// Closes the one that is open. The text of a `secure` entry cannot be copied to the clipboard.
    static std::shared_ptr<SoftKeyboard> Open(std::string text, bool secure);
    /// Whether any entry is open.
    static bool IsVisible();

    bool IsActive() const { return mStatus == Status::Active; }
    /// True after a confirmation and after a cancellation alike.
    bool IsDone() const { return mStatus == Status::Confirmed || mStatus == Status::Canceled; }
    /// The text is then the one it was opened with.
    bool WasCanceled() const { return mStatus == Status::Canceled; }
    void Close() { Finish(Status::Closed); }

    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }

    /// Input calls these. True when the open entry has taken what was offered.
    static bool OfferKey(KeyCode key, bool withControl);
    static bool OfferText(std::string_view text);

private:
    enum class Status { Active, Confirmed, Canceled, Closed };

    SoftKeyboard(std::string text, bool secure) : mInitialText(text), mText(std::move(text)), mSecure(secure) {}

    bool HandleKey(KeyCode key);
    bool HandleClipboardKey(KeyCode key);
    void Append(std::string_view text);
    void Finish(Status status);

    std::string mInitialText;
    std::string mText;
    bool mSecure;
    Status mStatus = Status::Active;
};

}  // namespace ferro
