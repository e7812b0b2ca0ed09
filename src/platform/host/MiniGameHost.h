#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/base/Math.h"

namespace ferro {

/// The desktop's stand-in for a mini-game platform. What the machine cannot tell comes from the "minigame" section of
/// the settings (see docs/variants.md). Main thread only.
class MiniGameHost {
public:
    static std::string GetBrand();
    static std::string GetPlatform();
    static float GetPixelRatio();
    /// In megabytes.
    static int GetDeviceMemory();
    /// Where the platform's own menu covers the game, in pixels from the top left corner.
    static Rect GetMenuButton();
    /// How the player has come to the game.
    static int GetEnterScene();
    static std::string GetShareTicket();

    static void Restart();
    /// Restarts the game if the player agrees.
    static void OfferRestart(const std::string& question);

    /// `onEntered` runs at the start of the next frame, unless the keyboard is hidden first or nothing is typed.
    static void ShowKeyboard(std::string_view value, std::function<void(std::string)> onEntered);
    static void HideKeyboard();

    /// Calls `tick` every `delay` milliseconds of real time, at most once a frame, until `lifeTime` milliseconds have
    /// passed; without end when that is not above 0. Answers the timer's key.
    static std::string SetInterval(int delay, int lifeTime, std::function<void()> tick);
    static void ClearInterval(std::string_view key);
};

}  // namespace ferro
