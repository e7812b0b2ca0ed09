#pragma once

#include "support/UiContent.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {

/// An installed landscape client with the window manager, which every frame ticks as the client root does. The design
/// size is the screen's, so a unit is a pixel.
class UiWindows : public UiContent {
    /// Before the window manager reads its own.
    int mKeptConfiguration;

public:
    explicit UiWindows(int width = 128, int height = 64);
    /// Puts back the scripts' configuration table and takes away `note`.
    ~UiWindows();
    UiWindows(const UiWindows&) = delete;
    UiWindows& operator=(const UiWindows&) = delete;

    /// A layout whose root is a panel; `children` is the JSON of the objects below it, without the brackets.
    void AddLayout(std::string_view name, std::string_view children = {});
    /// The JSON of a square sprite, for AddLayout.
    static std::string SpriteNode(std::string_view atlas, std::string_view sprite, int x = 0, int side = 16);

    /// Runs a chunk in the client's script state, and gives its first result as text.
    static std::string RunScript(std::string_view source);
    /// What scripts have passed to the global function `note` since this was last asked, separated by blanks.
    static std::string Heard();

    /// What the screen shows at a point of the root's space.
    static Color PixelAt(int x, int y);

    GameUIManager& windows;

private:
    std::vector<Subscription> mTicks;
};

}  // namespace ferro
