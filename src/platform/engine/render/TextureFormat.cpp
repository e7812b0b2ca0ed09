/*
 * Converts single pixels between Color and the byte layouts of TextureFormat. UnpackPixel and
 * PackPixel use the same shifts and widths for a format, so a change to a layout has to be made in
 * both, and in GetBytesPerPixel if the size changes. The pointers are not checked: the caller
 * provides the bytes of one whole pixel.
 */
#include "platform/engine/render/TextureFormat.h"

#include <cstring>
#include <glm/gtc/packing.hpp>

namespace ferro {
namespace {

// Goes through memcpy because a pixel's address in a byte buffer need not be aligned for T.
template <class T>
T Load(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
void Store(T value, uint8_t* bytes) {
    std::memcpy(bytes, &value, sizeof value);
}

// `largest` is both mask and divisor, so it must be one less than a power of two: 0xF800 with
// shift 11 and largest 31 gives 31 / 31 = 1.
float ReadBits(unsigned word, int shift, unsigned largest) {
    return static_cast<float>(word >> shift & largest) / static_cast<float>(largest);
}

// Adding 0.5 before the cast rounds to the nearest step: 0.5 in four bits is 7.5 + 0.5 = 8, which
// reads back as 8 / 15. The clamp keeps a channel out of its neighbour's bits.
uint16_t WriteBits(float value, int shift, unsigned largest) {
    return static_cast<uint16_t>(static_cast<unsigned>(Clamp01(value) * static_cast<float>(largest) + 0.5f) << shift);
}

}  // namespace

int GetBytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return 1;
        case TextureFormat::Rgba4:
        case TextureFormat::Rgb565: return 2;
        case TextureFormat::Rgb8: return 3;
        case TextureFormat::Rgba8: return 4;
        case TextureFormat::RgbaHalf: return 8;
    }
    return 0;
}

Color UnpackPixel(TextureFormat format, const uint8_t* pixel) {
    switch (format) {
        case TextureFormat::Alpha8: return Color32{255, 255, 255, pixel[0]}.ToColor();
        case TextureFormat::Rgb8: return Color32{pixel[0], pixel[1], pixel[2]}.ToColor();
        case TextureFormat::Rgba8: return Load<Color32>(pixel).ToColor();
        case TextureFormat::Rgba4: {
            const auto word = Load<uint16_t>(pixel);
            return {ReadBits(word, 12, 15), ReadBits(word, 8, 15), ReadBits(word, 4, 15), ReadBits(word, 0, 15)};
        }
        case TextureFormat::Rgb565: {
            const auto word = Load<uint16_t>(pixel);
            return {ReadBits(word, 11, 31), ReadBits(word, 5, 63), ReadBits(word, 0, 31)};
        }
        case TextureFormat::RgbaHalf: {
            const auto channel = [&](int index) { return glm::unpackHalf1x16(Load<uint16_t>(pixel + 2 * index)); };
            return {channel(0), channel(1), channel(2), channel(3)};
        }
    }
    return {};
}

void PackPixel(TextureFormat format, Color color, uint8_t* pixel) {
    switch (format) {
        case TextureFormat::Alpha8: pixel[0] = Color32::From(color).a; break;
        case TextureFormat::Rgb8:
        case TextureFormat::Rgba8: {
            const Color32 bytes = Color32::From(color);
            // For Rgb8 the length is 3, which drops the alpha and leaves the next pixel's first
            // byte alone.
            std::memcpy(pixel, &bytes, GetBytesPerPixel(format));
            break;
        }
        case TextureFormat::Rgba4:
            Store<uint16_t>(WriteBits(color.r, 12, 15) | WriteBits(color.g, 8, 15) | WriteBits(color.b, 4, 15) |
                                WriteBits(color.a, 0, 15),
                            pixel);
            break;
        case TextureFormat::Rgb565:
            Store<uint16_t>(WriteBits(color.r, 11, 31) | WriteBits(color.g, 5, 63) | WriteBits(color.b, 0, 31), pixel);
            break;
        case TextureFormat::RgbaHalf:
            // Two bytes for each channel, with no clamp to 0..1, so light brighter than white
            // survives.
            for (int index = 0; index < 4; ++index)
                Store(glm::packHalf1x16(color.ToVector()[index]), pixel + 2 * index);
            break;
    }
}

}  // namespace ferro
