// Turns the window system's events into input and into the application's state, at the start of every frame.

#include <SDL2/SDL.h>

#include <optional>
#include <utility>

#include "platform/engine/base/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {
namespace {

// SDL numbers the keys without a character far above the ASCII range, so they need a table. The
// left and right Shift, Control and Alt each merge into one key, and the keypad's Enter counts as
// Return.
constexpr std::pair<SDL_Keycode, KeyCode> kSpecialKeys[] = {
    {SDLK_AC_BACK, KeyCode::Escape},    {SDLK_KP_ENTER, KeyCode::Return},  {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},    {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_HOME, KeyCode::Home},         {SDLK_END, KeyCode::End},          {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_LSHIFT, KeyCode::Shift},     {SDLK_RSHIFT, KeyCode::Shift},
    {SDLK_LCTRL, KeyCode::Control},     {SDLK_RCTRL, KeyCode::Control},    {SDLK_LALT, KeyCode::Alt},
    {SDLK_RALT, KeyCode::Alt}};

constexpr std::pair<Uint8, MouseButton> kButtons[] = {{SDL_BUTTON_LEFT, MouseButton::Left},
                                                      {SDL_BUTTON_RIGHT, MouseButton::Right},
                                                      {SDL_BUTTON_MIDDLE, MouseButton::Middle}};

// Searches from front to back. A value that is not listed gives nullopt, which the callers take as
// an event to ignore.
template <class From, class To, size_t Count>
std::optional<To> Translate(const std::pair<From, To> (&table)[Count], From value) {
    for (const auto& [from, to] : table) {
        if (from == value) return to;
    }
    return std::nullopt;
}

void OnKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // Codes 1 to 127 are KeyCode values as they stand: the A key arrives as 97, which is
    // KeyCode::A. SDLK_UP lies above them and becomes UpArrow, 128, through the table; 0, an
    // unknown key, is not found there.
    const auto key = code > 0 && code <= SDLK_DELETE ? static_cast<KeyCode>(code) : Translate(kSpecialKeys, code);
    // A repeat of Escape would outlive the text entry that its first press has cancelled, and act as the back key.
    if (!key || (event.repeat && key == KeyCode::Escape)) return;
    // Repeats of other keys go on as further presses. Input leaves a held key as it is, but an
    // open SoftKeyboard acts on each one, so holding Backspace keeps deleting.
    Input::Inject(KeyEvent{*key, event.state == SDL_PRESSED});
}

// The window system also reports each finger as the mouse, and may do the reverse; those copies are dropped.

void OnMouseMove(const SDL_MouseMotionEvent& event) {
    if (event.which != SDL_TOUCH_MOUSEID) Input::Inject(MouseMoveEvent{Window::ToScreenPoint({event.x, event.y})});
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    const std::optional<MouseButton> button = Translate(kButtons, event.button);
    if (!button || event.which == SDL_TOUCH_MOUSEID) return;
    Input::Inject(MouseButtonEvent{*button, event.state == SDL_PRESSED, Window::ToScreenPoint({event.x, event.y})});
}

void OnFinger(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives a finger's place as fractions of the window with y pointing down, so y is flipped
    // and both are scaled: (0.25, 0.25) on a screen of 800 by 600 becomes (200, 450).
    const Vector2 position{event.x * Screen::GetWidth(), (1 - event.y) * Screen::GetHeight()};
    Input::Inject(FingerEvent{event.fingerId, phase, position});
}

void OnWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
        // This only queues the loss; touches and keys change in Input::BeginFrame, once polling is
        // done.
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::Inject(InputLostEvent{}); return Application::SetFocused(false);
        // A page runs on in the background.
        case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(Application::Options.variant != Variant::Browser);
        // A minimized window may come back in either state, so both end the pause.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: return Application::SetPaused(false);
        case SDL_WINDOWEVENT_RESIZED: return Window::OnResized(event.data1, event.data2);
        case SDL_WINDOWEVENT_CLOSE: return Application::Quit();
        default: return;
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return OnKey(event.key);
        // The text is copied into a string, since SDL's buffer lies inside the event, which the
        // next poll overwrites while this one still waits in Input's queue.
        case SDL_TEXTINPUT: return Input::Inject(TextEvent{event.text.text});
        case SDL_MOUSEMOTION: return OnMouseMove(event.motion);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button);
        // The precise values keep fractions of a notch, as a touchpad produces them.
        case SDL_MOUSEWHEEL: return Input::Inject(WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}});
        case SDL_FINGERDOWN: return OnFinger(event.tfinger, TouchPhase::Began);
        case SDL_FINGERMOTION: return OnFinger(event.tfinger, TouchPhase::Moved);
        case SDL_FINGERUP: return OnFinger(event.tfinger, TouchPhase::Ended);
        case SDL_WINDOWEVENT: return OnWindow(event.window);
        // Unlike minimizing, this pauses whatever the variant is.
        case SDL_APP_WILLENTERBACKGROUND: return Application::SetPaused(true);
        case SDL_APP_DIDENTERFOREGROUND: return Application::SetPaused(false);
        case SDL_APP_LOWMEMORY: return Application::LowMemory().Emit();
        case SDL_QUIT: return Application::Quit();
        default: return;
    }
}

void Pump() {
    // Without SDL's events there is nothing to poll, but the frame must still begin: it applies
    // injected events and ends the presses and releases of the last frame.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // The queue is emptied before BeginFrame, so that what has arrived by now can count for
        // this frame.
        for (SDL_Event event; SDL_PollEvent(&event);) OnEvent(event);
    }
    Input::BeginFrame();
}

/// Joins before anything else can, and whether or not input is ever asked for: a window must always be answered.
[[maybe_unused]] const bool gJoined = (FrameLoop::At(Phase::Input).SubscribeForever(&Pump), true);

}  // namespace
}  // namespace ferro
