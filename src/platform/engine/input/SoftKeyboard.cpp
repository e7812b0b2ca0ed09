/*
 * Edits a line of text from the keys and text that Input offers. Only the entry opened last can
 * take them, found through a weak pointer and only while it is active. What it takes does not
 * reach the game's key state or typed text; a key it refuses does.
 */
#include "platform/engine/input/SoftKeyboard.h"

#include <SDL2/SDL.h>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// An entry that nobody holds any more takes no input.
std::weak_ptr<SoftKeyboard>& Latest() {
    return Immortal<std::weak_ptr<SoftKeyboard>>();
}

std::shared_ptr<SoftKeyboard> OpenEntry() {
    std::shared_ptr<SoftKeyboard> entry = Latest().lock();
    return entry && entry->IsActive() ? entry : nullptr;
}

bool HasWindowSystem() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::shared_ptr<SoftKeyboard> SoftKeyboard::Open(std::string text, bool secure) {
    if (const auto previous = OpenEntry()) previous->Close();
    // The constructor is private, out of reach of make_shared.
    std::shared_ptr<SoftKeyboard> entry(new SoftKeyboard(std::move(text), secure));
    Latest() = entry;
    if (HasWindowSystem()) SDL_StartTextInput();
    return entry;
}

bool SoftKeyboard::IsVisible() {
    return OpenEntry() != nullptr;
}

bool SoftKeyboard::OfferKey(KeyCode key, bool withControl) {
    const auto entry = OpenEntry();
    // The clipboard keys come second and only with Control, so a plain C or V is refused here and
    // arrives as text.
    return entry && (entry->HandleKey(key) || (withControl && entry->HandleClipboardKey(key)));
}

bool SoftKeyboard::OfferText(std::string_view text) {
    const auto entry = OpenEntry();
    if (entry) entry->Append(text);
    return entry != nullptr;
}

bool SoftKeyboard::HandleKey(KeyCode key) {
    switch (key) {
        case KeyCode::Return: Finish(Status::Confirmed); return true;
        case KeyCode::Escape:
            mText = mInitialText;
            Finish(Status::Canceled);
            return true;
        case KeyCode::Backspace: {
            // Works on whole code points, since cutting a byte off UTF-8 could split a character:
            // é takes two. On an empty text the key still counts as taken.
            std::u32string characters = ToUtf32(mText);
            if (!characters.empty()) characters.pop_back();
            mText = ToUtf8(characters);
            return true;
        }
        default: return false;
    }
}

bool SoftKeyboard::HandleClipboardKey(KeyCode key) {
    if (!HasWindowSystem()) return false;
    if (key == KeyCode::V) {
        const std::unique_ptr<char, decltype(&SDL_free)> pasted(SDL_GetClipboardText(), &SDL_free);
        if (pasted) Append(pasted.get());
        return true;
    }
    // A secure entry refuses copy and cut, but paste has been handled above.
    if (mSecure || (key != KeyCode::C && key != KeyCode::X)) return false;
    SDL_SetClipboardText(mText.c_str());
    if (key == KeyCode::X) mText.clear();
    return true;
}

void SoftKeyboard::Append(std::string_view text) {
    std::u32string characters = ToUtf32(text);
    // Keeps the entry to one line: a pasted "a\nb" becomes "ab".
    std::erase_if(characters, [](char32_t character) { return character < U' '; });
    mText += ToUtf8(characters);
}

void SoftKeyboard::Finish(Status status) {
    // The first outcome stands, so closing a confirmed entry leaves it confirmed.
    if (IsActive()) mStatus = status;
}

}  // namespace ferro
