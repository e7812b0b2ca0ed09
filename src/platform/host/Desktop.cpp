/*
 * Passes the game's wishes on to the desktop through SDL. What concerns the window first asks
 * VisibleWindow, and does nothing to the screen or answers no when that gives null. A failure of
 * the clipboard or the browser is logged as a warning and not reported to the caller.
 */
#include "platform/host/Desktop.h"

#include <SDL.h>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Math.h"

namespace ferro {
namespace {

constexpr float kDimmestBrightness = 0.3f;

// SDL names the window whose GL context is current on the calling thread, so a thread without a
// context gets null.
SDL_Window* VisibleWindow() {
    return Application::Options.headless || !SDL_WasInit(SDL_INIT_VIDEO) ? nullptr : SDL_GL_GetCurrentWindow();
}

}  // namespace

void Desktop::CopyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) EngineLog::Warning("Cannot copy to the clipboard: {}", SDL_GetError());
}

void Desktop::OpenUrl(const std::string& url) {
    if (Application::Options.headless) return;
    if (SDL_OpenURL(url.c_str()) != 0) EngineLog::Warning("Cannot open {}: {}", url, SDL_GetError());
}

void Desktop::SetBusyCursor(bool busy) {
    if (!VisibleWindow()) return;
    // Made once, at the first call that finds a window, and kept for the rest of the run.
    static SDL_Cursor* const busyCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW);
    SDL_SetCursor(busy ? busyCursor : SDL_GetDefaultCursor());
}

void Desktop::SetBrightness(float level) {
    // A level of 0.5 gives 0.3 + 0.5 * 0.7 = 0.65.
    if (SDL_Window* window = VisibleWindow()) SDL_SetWindowBrightness(window, Lerp(kDimmestBrightness, 1.f, level));
}

void Desktop::KeepScreenAwake() {
    if (VisibleWindow()) SDL_DisableScreenSaver();
}

void Desktop::FlashWindow() {
    if (SDL_Window* window = VisibleWindow()) SDL_FlashWindow(window, SDL_FLASH_BRIEFLY);
}

void Desktop::Notify(const std::string& title, const std::string& text) {
    EngineLog::Info("Notification \"{}\": {}", title, text);
    if (SDL_Window* window = VisibleWindow()) SDL_FlashWindow(window, SDL_FLASH_UNTIL_FOCUSED);
}

bool Desktop::Confirm(const std::string& title, const std::string& question) {
    SDL_Window* window = VisibleWindow();
    if (!window) return false;
    constexpr int kNo = 0, kYes = 1;
    const SDL_MessageBoxButtonData buttons[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
                                                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"}};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window,  title.c_str(), question.c_str(),
                                 std::size(buttons),         buttons, nullptr};
    int chosen = kNo;
    // A box that fails, or is closed without a button, does not yield kYes and so counts as no.
    return SDL_ShowMessageBox(&box, &chosen) == 0 && chosen == kYes;
}

}  // namespace ferro
