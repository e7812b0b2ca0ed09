/*
 * Reads PNG, JPEG and WebP files into 32-bit pixels, writes PNG and JPEG, and resizes. Decode and
 * Measure choose the format by the first bytes of the file, and Measure stops at the header.
 * Pixels are stored with the bottom row first while the files start at the top, so each codec path
 * turns the rows over. Unusable sizes and data that the libraries reject end in a DataError.
 */
#include "platform/engine/render/Image.h"

#include <fmt/format.h>
#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/engine/base/Json.h"

// This one needs <cstdio> before it.
#include <jpeglib.h>

namespace ferro {
namespace {

constexpr int kBytesPerPixel = sizeof(Color32);

// Takes 64 bits so that an unsigned size from a header, such as 4000000000, is compared and
// reported as it is instead of wrapping to a negative int.
std::pair<int, int> CheckSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        throw DataError(fmt::format("a picture of {}x{} pixels is not supported", width, height));
    }
    return {static_cast<int>(width), static_cast<int>(height)};
}

Image Allocate(int64_t width, int64_t height) {
    // Goes before the allocation, so that a header with a huge size is refused without asking for
    // the memory.
    CheckSize(width, height);
    return {static_cast<int>(width), static_cast<int>(height), std::vector<Color32>(width * height)};
}

Color32* RowFromTop(Image& image, int row) {
    // The top row is stored last: in a picture 4 rows high, row 0 from the top starts at 3 *
    // width.
    return image.pixels.data() + static_cast<size_t>(image.height - 1 - row) * image.width;
}

Image DecodePng(ByteView file) {
    png_image png{.version = PNG_IMAGE_VERSION};
    const std::unique_ptr<png_image, decltype(&png_image_free)> closer(&png, png_image_free);
    if (png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        Image image = Allocate(png.width, png.height);
        // Must stand between the two reads: the first fills in the file's own format, the second
        // converts to the one set here.
        png.format = PNG_FORMAT_RGBA;
        png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
        // A negative stride makes the library fill the buffer from its last row upwards, which
        // gives the bottom-first order.
        if (png_image_finish_read(&png, nullptr, image.pixels.data(), -image.width * kBytesPerPixel, nullptr)) {
            return image;
        }
    }
    throw DataError(fmt::format("damaged PNG: {}", png.message));
}

// The library's error handler must not return, and its code is built so that exceptions pass through it.
[[noreturn]] void ThrowJpegError(j_common_ptr jpeg) {
    char message[JMSG_LENGTH_MAX];
    jpeg->err->format_message(jpeg, message);
    throw DataError(fmt::format("damaged JPEG: {}", message));
}

/// Reads a JPEG file as far as its header, and then hands it on.
template <class Use>
auto ReadJpeg(ByteView file, Use&& use) {
    jpeg_error_mgr errors{};
    jpeg_decompress_struct jpeg{};
    // The handlers are in place before the decoder is created, since creating it can already
    // report an error.
    jpeg.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowJpegError;
    errors.emit_message = [](j_common_ptr source, int level) {
        if (level < 0) ThrowJpegError(source);  // The library would paint what is missing gray.
    };
    jpeg_create_decompress(&jpeg);
    const std::unique_ptr<jpeg_decompress_struct, decltype(&jpeg_destroy_decompress)> closer(&jpeg,
                                                                                             jpeg_destroy_decompress);
    jpeg_mem_src(&jpeg, file.data(), file.size());
    jpeg_read_header(&jpeg, TRUE);
    return use(jpeg);
}

Image DecodeJpegPixels(jpeg_decompress_struct& jpeg) {
    Image image = Allocate(jpeg.image_width, jpeg.image_height);
    // Reading the header sets a default here, and starting the decoder fixes the choice, so it has
    // to be set in between. The alpha that JPEG lacks is filled in as opaque.
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<JSAMPLE*>(RowFromTop(image, y));
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    return image;
}

Image DecodeJpeg(ByteView file) {
    return ReadJpeg(file, DecodeJpegPixels);
}

Image DecodeWebp(ByteView file) {
    int width = 0, height = 0;
    if (WebPGetInfo(file.data(), file.size(), &width, &height)) {
        Image image = Allocate(width, height);
        if (WebPDecodeRGBAInto(file.data(), file.size(), reinterpret_cast<uint8_t*>(image.pixels.data()),
                               image.pixels.size() * kBytesPerPixel, width * kBytesPerPixel)) {
            // The decoder wrote the top row first, so rows are swapped in place. With a height of
            // 5, rows 0 and 4 and rows 1 and 3 change places and the middle one stays.
            for (int y = 0; y < height / 2; ++y) {
                std::swap_ranges(RowFromTop(image, y), RowFromTop(image, y) + width, RowFromTop(image, height - 1 - y));
            }
            return image;
        }
    }
    throw DataError("damaged WebP");
}

void CheckComplete(const Image& image) {
    // The encoders and Resized read width * height pixels by position, so a shorter vector would
    // be read past its end.
    if (!Image::IsValidSize(image.width, image.height) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        throw DataError("the picture is empty or incomplete");
    }
}

// The first and the one past the last of `from` pixels that pixel `index` of `to` covers.
std::pair<int, int> Covered(int index, int from, int to) {
    // From 5 pixels to 2, index 0 covers 0 and 1, and index 1 covers 2 to 4, with no gap or
    // overlap. From 2 to 4, index 0 would end at 2 / 4 = 0 and cover nothing; the maximum makes it
    // cover pixel 0, so enlarging repeats pixels.
    const int first = index * from / to;
    return {first, std::max(first + 1, (index + 1) * from / to)};
}

}  // namespace

Image Image::Decode(ByteView file) {
    const std::string_view start = AsText(file);
    if (start.starts_with("\x89PNG")) return DecodePng(file);
    if (start.starts_with("\xFF\xD8")) return DecodeJpeg(file);
    // Other kinds of file start with RIFF as well; the WebP library turns those down.
    if (start.starts_with("RIFF")) return DecodeWebp(file);
    throw DataError("not a PNG, JPEG or WebP picture");
}

std::pair<int, int> Image::Measure(ByteView file) {
    const std::string_view start = AsText(file);
    if (start.starts_with("\x89PNG")) {
        png_image png{.version = PNG_IMAGE_VERSION};
        const std::unique_ptr<png_image, decltype(&png_image_free)> closer(&png, png_image_free);
        if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
            throw DataError(fmt::format("damaged PNG: {}", png.message));
        }
        return CheckSize(png.width, png.height);
    }
    if (start.starts_with("\xFF\xD8")) {
        // Returns after the header without starting the decoder, so no pixels are allocated.
        return ReadJpeg(
            file, [](const jpeg_decompress_struct& jpeg) { return CheckSize(jpeg.image_width, jpeg.image_height); });
    }
    int width = 0, height = 0;
    if (start.starts_with("RIFF") && WebPGetInfo(file.data(), file.size(), &width, &height)) {
        return CheckSize(width, height);
    }
    throw DataError(start.starts_with("RIFF") ? "damaged WebP" : "not a PNG, JPEG or WebP picture");
}

Bytes Image::EncodePng() const {
    CheckComplete(*this);
    png_image png{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(width),
                  .height = static_cast<png_uint_32>(height),
                  .format = PNG_FORMAT_RGBA};
    // An upper bound for the encoded file. Writing replaces it with the true size, to which the
    // buffer is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    Bytes file(size);
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, pixels.data(), -width * kBytesPerPixel, nullptr)) {
        throw DataError(fmt::format("cannot encode PNG: {}", png.message));
    }
    file.resize(size);
    return file;
}

Bytes Image::EncodeJpeg(int quality) const {
    CheckComplete(*this);
    jpeg_error_mgr errors{};
    jpeg_compress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowJpegError;
    jpeg_create_compress(&jpeg);
    const std::unique_ptr<jpeg_compress_struct, decltype(&jpeg_destroy_compress)> closer(&jpeg, jpeg_destroy_compress);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &output, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = kBytesPerPixel;
    jpeg.in_color_space = JCS_EXT_RGBA;
    // Derives its defaults from the input colour space, so that must be set before; the quality
    // then adjusts the tables made here.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    // JPEG wants the top row first, which is the last one stored.
    for (int y = height - 1; y >= 0; --y) {
        auto* row = reinterpret_cast<JSAMPLE*>(const_cast<Color32*>(&pixels[static_cast<size_t>(y) * width]));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    // The library allocates the output with malloc, and sets the pointer and the size for good
    // only on finishing, so ownership is taken after that. The bytes are copied out before it is
    // freed.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(output, std::free);
    return {output, output + size};
}

Image Image::Resized(int newWidth, int newHeight) const {
    CheckComplete(*this);
    Image resized = Allocate(newWidth, newHeight);
    // Each new pixel is the mean of the old ones it covers: from 4x4 to 2x2, every result averages
    // 4 pixels. The remainder of `i` is the column and the quotient the row, counted from the
    // bottom.
    for (int i = 0; i < newWidth * newHeight; ++i) {
        const auto [left, right] = Covered(i % newWidth, width, newWidth);
        const auto [bottom, top] = Covered(i / newWidth, height, newHeight);
        Color sum = Color::Clear();
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) sum = sum + At(x, y).ToColor();
        }
        resized.pixels[i] = Color32::From(sum * (1.f / ((right - left) * (top - bottom))));
    }
    return resized;
}

}  // namespace ferro
