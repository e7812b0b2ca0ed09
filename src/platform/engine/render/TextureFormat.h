#pragma once

#include <cstdint>

#include "platform/engine/base/Math.h"

namespace ferro {

/// How a texture stores a pixel. Scripts and content use the numbers; docs/content.md gives the layouts.
enum class TextureFormat {
    Alpha8 = 1,  ///< Reads as white with that alpha.
    Rgba4 = 2,
    Rgb8 = 3,
    Rgba8 = 4,
    Rgb565 = 5,
    RgbaHalf = 6,
};

enum class RenderTextureFormat {
    Rgba8 = 0,
    RgbaHalf = 1,
    PackedFloat = 2,  ///< 11, 11 and 10 bits; no alpha.
};

/// The format for light brighter than white.
inline constexpr RenderTextureFormat kDefaultHdrFormat = RenderTextureFormat::RgbaHalf;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp, Mirror };

/// 0 for a number that is no format.
int GetBytesPerPixel(TextureFormat format);
/// These two read and write the bytes of one pixel.
Color UnpackPixel(TextureFormat format, const uint8_t* pixel);
void PackPixel(TextureFormat format, Color color, uint8_t* pixel);

}  // namespace ferro
