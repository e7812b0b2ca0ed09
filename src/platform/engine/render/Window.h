#pragma once

#include "platform/engine/base/Math.h"

namespace ferro {

/// The desktop window and the graphics context that belongs to it. A headless program has both too, unseen.
/// Everything is drawn into the screen's picture (see Screen), which the window shows stretched to its own size.
class Window {
public:
    /// Opens it unless it is open. Whatever draws calls this, so a program that never draws never has a window.
    /// False when there is no usable graphics driver, which is logged once, and after Application::Stopped. Without
    /// --headless, also when there is no display that shows it (unless SDL_VIDEODRIVER asks for an unseen driver).
    /// Once open, each frame ends by waiting for the one before it to be drawn, so no more than two are in flight.
    static bool Open();
    static bool IsOpen();

    /// The user has resized the window, to this size in window units. The screen follows.
    static void OnResized(int width, int height);
    /// From window units, counted from the top left, to screen pixels, counted from the bottom left.
    static Vector2 ToScreenPoint(Vector2 windowPoint);

private:
    friend class Screen;

    static void Resize(int width, int height);
    static float GetDpi();
    /// Shows the colour of a framebuffer of the given size.
    static void Show(unsigned framebuffer, int width, int height);
};

}  // namespace ferro
