#pragma once

#include <utility>
#include <vector>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Math.h"

namespace ferro {

/// A picture in memory. As in a texture, the bottom row comes first. Usable from any thread.
struct Image {
    /// The longest side of a picture or a texture.
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    static constexpr bool IsValidSize(int width, int height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    }

    /// Reads PNG, JPEG or WebP, told apart by their content. Throws DataError.
    static Image Decode(ByteView file);
    /// The width and height of such a file, read from its header alone. Throws DataError, as for a size that Decode
    /// would refuse.
    static std::pair<int, int> Measure(ByteView file);
    /// Throws DataError for an empty picture.
    Bytes EncodePng() const;
    /// Without alpha; the quality runs from 0 to 100.
    Bytes EncodeJpeg(int quality) const;
    /// Each new pixel is the mean of those it covers. Throws DataError for an impossible size.
    Image Resized(int newWidth, int newHeight) const;

    Color32 At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

}  // namespace ferro
