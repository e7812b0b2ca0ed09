#pragma once

#include <span>
#include <vector>

#include "platform/engine/render/Texture2D.h"

namespace ferro {

/// Places rectangles in a bin, each as low and then as far left as it can go, without turning them. It keeps the
/// largest free rectangles, which may overlap.
class RectanglePacker {
public:
    struct Atlas {
        Ref<Texture2D> texture;
        /// Texture coordinates, for as many of the pictures, from the first, as have found room.
        std::vector<Rect> regions;
    };

    /// Copies the pictures into one texture, each with a clear frame of `padding`. From the start size the shorter side
    /// doubles, up to `maxSize`, until all fit. There is no texture when both start sides exceed `maxSize`.
    static Atlas PackTextures(std::span<const Ref<Texture2D>> textures, int width, int height, int padding,
                              int maxSize);

    RectanglePacker(int width, int height) : freeRectangles{{0, 0, width, height}} {}

    /// None when it fits nowhere.
    std::optional<PixelRect> Insert(int width, int height);

private:
    std::optional<PixelRect> FindPositionForNewNodeBottomLeft(int width, int height) const;
    /// Appends what is left of `free` around `used`. False when the two do not meet.
    static bool SplitFreeNode(PixelRect free, PixelRect used, std::vector<PixelRect>& pieces);
    void PruneFreeList();

    std::vector<PixelRect> freeRectangles;
};

}  // namespace ferro
