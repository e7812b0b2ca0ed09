#pragma once

#include "support/BundlePackage.h"
#include "ui/resources/UIResourceManager.h"

namespace ferro {

/// A picture of one colour.
struct TestPicture {
    std::string name;
    Color color = Color::White();
    int width = 16;
    int height = 16;
    int border = 0;  ///< Of a sprite, on every side.
};

/// The content of a PNG file.
std::string MakePng(const TestPicture& picture);

/// An installed client with the UI resource manager. Every frame ticks its unload pass.
class UiContent : public BundlePackage {
public:
    UiContent();

    /// The sprites lie side by side.
    void AddAtlas(std::string_view name, const std::vector<TestPicture>& sprites, bool frameEffect = false);
    /// By its path below "gui/", such as "Icon/items" or "Dynamic/bag/bag".
    void AddIcons(std::string_view path, const std::vector<TestPicture>& icons);

    /// Runs frames, with the clock held, until what has been asked for is loaded and drawn and its batches are freed.
    static void Settle();

    UIResourceManager& manager = UIResourceManager::instance();

private:
    Subscription mUnloadTick;
};

}  // namespace ferro
