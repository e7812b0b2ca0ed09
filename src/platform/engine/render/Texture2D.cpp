/*
 * Holds a texture's pixels in main memory, one byte array per mip level, and copies them to the
 * device when the texture is next bound. ResetContent starts each new size or format with storage
 * for level 0 alone; other levels get theirs when first written. BindStorage creates the device
 * texture and uploads if mChanged is set. While mReadable is true, level 0 exists and pixels can
 * be read and written; once it is false, Upload frees the memory after sending it. Copying from a
 * texture whose pixels are no longer in memory goes through the device.
 */
#include "platform/engine/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <bit>
#include <cstring>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

struct DeviceFormat {
    GLenum storage, channels, type;
};

// The three values must be a combination that OpenGL ES accepts together: storage is for
// glTexStorage2D, the other two describe the bytes in memory for glTexSubImage2D.
DeviceFormat ToDeviceFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::Rgba4: return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case TextureFormat::Rgb8: return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
        case TextureFormat::Rgb565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case TextureFormat::RgbaHalf: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case TextureFormat::Rgba8: break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

int SideAt(int side, int level) {
    // A side never shrinks below one pixel: a 16x4 texture has 2x1 pixels at level 3, where 4 >> 3
    // would be 0.
    return std::max(side >> level, 1);
}

// The view does not own the bytes, so the image must outlive it.
ByteView BytesOf(const Image& image) {
    return {reinterpret_cast<const uint8_t*>(image.pixels.data()), image.pixels.size() * sizeof(Color32)};
}

/// Any texture can be sampled, but not every one can be attached to a framebuffer and read.
std::vector<Color> ReadFromDevice(Texture& source, PixelRect area) {
    if (RenderTexture* target = Cast<RenderTexture>(&source)) return target->ReadColors(area);
    // Whatever is not a RenderTexture is taken to be a Texture2D here, without a check.
    const bool isHalf = static_cast<Texture2D&>(source).GetFormat() == TextureFormat::RgbaHalf;
    const Ref<RenderTexture> copy =
        RenderTexture::GetTemporary({source.GetWidth(), source.GetHeight(), 0,
                                     isHalf ? RenderTextureFormat::RgbaHalf : RenderTextureFormat::Rgba8});
    // Drawing the source into a render texture gives something that can be read. Half floats get a
    // half float copy, as 8 bits would clamp and round them.
    Graphics::Blit(source, copy);
    std::vector<Color> colors = copy->ReadColors(area);
    RenderTexture::ReleaseTemporary(copy);
    return colors;
}

}  // namespace

FERRO_DESCRIBE(Texture2D) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, Mipmaps mipmaps)
    : Texture(width, height), mFormat(format), mMipmaps(mipmaps) {
    if (GetBytesPerPixel(format) == 0) {
        throw std::invalid_argument(fmt::format("There is no texture format {}", static_cast<int>(format)));
    }
    // Within the constructor this virtual call reaches this class's own version. It needs the size
    // and mFormat, which are set by now.
    ResetContent();
}

Texture2D::Texture2D(const Image& image, Mipmaps mipmaps)
    : Texture2D(image.width, image.height, TextureFormat::Rgba8, mipmaps) {
    LoadRawData(BytesOf(image));
}

Ref<Texture2D> Texture2D::CreateSolid(Color color) {
    const Ref<Texture2D> texture = MakeAsset<Texture2D>();
    texture->Fill(color);
    return texture;
}

int Texture2D::GetLevelCount() const {
    // Counts the halvings down to one pixel: a longer side of 300 gives 9 levels, 300, 150, 75,
    // 37, 18, 9, 4, 2 and 1.
    return mMipmaps == Mipmaps::Yes ? std::bit_width(static_cast<unsigned>(std::max(GetWidth(), GetHeight()))) : 1;
}

bool Texture2D::LoadImage(ByteView file) {
    try {
        // Decoding comes before any change, so a DataError from it leaves the texture as it was.
        const Image image = Image::Decode(file);
        // The format must be set before Resize, which sizes level 0 by it. Resize also makes the
        // texture readable again, so an unreadable one can be loaded into.
        mFormat = TextureFormat::Rgba8;
        return Resize(image.width, image.height) && LoadRawData(BytesOf(image));
    } catch (const DataError& failure) {
        EngineLog::Error("Texture '{}': {}", GetName(), failure.what());
        return false;
    }
}

bool Texture2D::LoadRawData(ByteView bytes) {
    if (!CheckReadable()) return false;
    // Too few bytes are refused, while those beyond level 0 are ignored. This changes memory only
    // and does not set mChanged.
    if (bytes.size() < mLevels[0].size()) {
        EngineLog::Error("Texture '{}' needs {} bytes, not {}", GetName(), mLevels[0].size(), bytes.size());
        return false;
    }
    // memmove, because the bytes may be a view of this very level, as from GetRawData.
    std::memmove(mLevels[0].data(), bytes.data(), mLevels[0].size());
    return true;
}

std::span<uint8_t> Texture2D::GetRawData() {
    return GetLevelToWrite(0);
}

Color Texture2D::GetPixel(int x, int y) const {
    // GetOffset clamps the coordinates, so x = -1 reads column 0.
    return CheckReadable() ? UnpackPixel(mFormat, &mLevels[0][GetOffset(x, y)]) : Color::Clear();
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (CheckReadable()) PackPixel(mFormat, color, &mLevels[0][GetOffset(x, y)]);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> pixels(CheckReadable() ? GetPixelCount(0) : 0);
    const size_t step = GetBytesPerPixel(mFormat);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = UnpackPixel(mFormat, &mLevels[0][i * step]);
    return pixels;
}

bool Texture2D::SetPixels(std::span<const Color> pixels, int level) {
    // The level is checked first, since GetPixelCount shifts by it; a level out of range is left
    // for GetLevelToWrite to log. The count is checked before storage is made, or a refused call
    // would leave a level that Upload takes as given.
    if (level >= 0 && level < GetLevelCount() && pixels.size() != GetPixelCount(level)) {
        EngineLog::Error("Texture '{}' needs {} pixels, not {}", GetName(), GetPixelCount(level), pixels.size());
        return false;
    }
    const std::span<uint8_t> bytes = GetLevelToWrite(level);
    if (bytes.empty()) return false;
    const size_t step = GetBytesPerPixel(mFormat);
    for (size_t i = 0; i < pixels.size(); ++i) PackPixel(mFormat, pixels[i], &bytes[i * step]);
    return true;
}

bool Texture2D::Fill(Color color, int level) {
    const std::span<uint8_t> bytes = GetLevelToWrite(level);
    if (bytes.empty()) return false;
    PackPixel(mFormat, color, bytes.data());
    // Each round copies what is already filled, doubling it. With 3 bytes a pixel and 30 in all,
    // the filled part grows from 3 to 6, 12, 24 and then 30, the last copy being cut to 6 bytes.
    // Source and destination never overlap.
    for (size_t done = GetBytesPerPixel(mFormat); done < bytes.size(); done *= 2) {
        std::memcpy(&bytes[done], bytes.data(), std::min(done, bytes.size() - done));
    }
    return true;
}

bool Texture2D::CopyFrom(Texture& source, PixelRect area, int x, int y) {
    if (!CheckReadable()) return false;
    // FitsIn also refuses an empty area, which keeps the division by its width below valid.
    // Refusing the texture itself means the memcpy of rows cannot overlap.
    if (&source == this || !area.FitsIn(source.GetWidth(), source.GetHeight()) ||
        !PixelRect{x, y, area.width, area.height}.FitsIn(GetWidth(), GetHeight())) {
        EngineLog::Error("Cannot copy {}x{} pixels from ({}, {}) of '{}' to ({}, {}) of '{}'", area.width, area.height,
                         area.x, area.y, source.GetName(), x, y, GetName());
        return false;
    }
    // This looks at the levels rather than mReadable: a texture made unreadable keeps its pixels
    // until they are uploaded.
    if (const Texture2D* inMemory = Cast<Texture2D>(&source); inMemory && !inMemory->mLevels.empty()) {
        CopyFromMemory(*inMemory, area, x, y);
    } else {
        const std::vector<Color> colors = ReadFromDevice(source, area);
        if (colors.empty()) return false;
        for (int i = 0; const Color color : colors) {
            // The colors come row by row: with a width of 4, color 6 goes to column 2 of row 1.
            SetPixel(x + i % area.width, y + i / area.width, color);
            ++i;
        }
    }
    Apply();
    return true;
}

// Works on level 0 of both. CopyFrom has checked both rectangles, so the clamping in GetOffset
// never takes effect and whole rows can be copied from their first pixel.
void Texture2D::CopyFromMemory(const Texture2D& source, PixelRect area, int x, int y) {
    const size_t fromStep = GetBytesPerPixel(source.mFormat), toStep = GetBytesPerPixel(mFormat);
    for (int row = 0; row < area.height; ++row) {
        const uint8_t* from = &source.mLevels[0][source.GetOffset(area.x, area.y + row)];
        uint8_t* to = &mLevels[0][GetOffset(x, y + row)];
        if (source.mFormat == mFormat) {
            std::memcpy(to, from, area.width * toStep);
            continue;
        }
        // Differing formats go through Color pixel by pixel, so precision is limited by the
        // narrower of the two.
        for (int i = 0; i < area.width; ++i) {
            PackPixel(mFormat, UnpackPixel(source.mFormat, from + i * fromStep), to + i * toStep);
        }
    }
}

bool Texture2D::ReadPixels(PixelRect area, int x, int y) {
    const Ref<RenderTexture> active = RenderTexture::GetActive();
    return CopyFrom(active ? *active : Screen::GetTarget(), area, x, y);
}

void Texture2D::MakeUnreadable() {
    // Only the first call has an effect. The memory is not freed here but in Upload, after the
    // pixels have been sent.
    if (std::exchange(mReadable, false)) Apply();
}

Ref<Asset> Texture2D::Clone() const {
    const Ref<Texture2D> copy = MakeAsset<Texture2D>(GetWidth(), GetHeight(), mFormat, mMipmaps);
    copy->SetName(GetName());
    copy->SetFilter(GetFilter());
    copy->SetWrap(GetWrap());
    // CopyFrom can read an unreadable original back from the device, which takes a texture that is
    // not const. The copy itself is readable.
    copy->CopyFrom(const_cast<Texture2D&>(*this), {0, 0, GetWidth(), GetHeight()});
    return copy;
}

bool Texture2D::BindStorage() {
    if (mDeviceTexture != 0) {
        glBindTexture(GL_TEXTURE_2D, mDeviceTexture);
    } else {
        CreateDeviceTexture();
        // This storage is immutable: size, format and level count are fixed, which is why
        // ResetContent deletes the device texture instead of reusing it.
        glTexStorage2D(GL_TEXTURE_2D, GetLevelCount(), ToDeviceFormat(mFormat).storage, GetWidth(), GetHeight());
        // The single byte is stored as red. The swizzle makes a shader see (1, 1, 1, byte), so the
        // texture acts as white with that alpha.
        if (mFormat == TextureFormat::Alpha8) {
            for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
                glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
    }
    if (std::exchange(mChanged, false)) Upload();
    return mMipmaps == Mipmaps::Yes;
}

void Texture2D::Upload() {
    const DeviceFormat format = ToDeviceFormat(mFormat);
    for (int level = 0; level < std::ssize(mLevels); ++level) {
        if (mLevels[level].empty()) continue;
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, SideAt(GetWidth(), level), SideAt(GetHeight(), level),
                        format.channels, format.type, mLevels[level].data());
        // If some level has no pixels, the whole chain is made from level 0. This must happen
        // before the later levels are sent, which then replace the generated ones. With 4x4 pixels
        // and only levels 0 and 2 written, level 1 stays generated and level 2 is the written one.
        if (level == 0 && std::ranges::any_of(mLevels, &Bytes::empty)) glGenerateMipmap(GL_TEXTURE_2D);
    }
    if (!mReadable) mLevels.clear();
}

void Texture2D::ResetContent() {
    DeleteDeviceTexture();
    mLevels.assign(GetLevelCount(), {});
    // Levels above 0 stay empty, which tells Upload to generate them.
    mLevels[0].resize(GetPixelCount(0) * GetBytesPerPixel(mFormat));
    mReadable = mChanged = true;
}

void Texture2D::OnDestroy() {
    DeleteDeviceTexture();
    mLevels.clear();
    // Later calls for pixels then log an error instead of reaching into the levels just cleared.
    mReadable = false;
}

bool Texture2D::CheckReadable() const {
    if (!mReadable) EngineLog::Error("Texture '{}' is not readable", GetName());
    return mReadable;
}

size_t Texture2D::GetPixelCount(int level) const {
    // The cast makes the product a size_t, so it is not computed in int.
    return static_cast<size_t>(SideAt(GetWidth(), level)) * SideAt(GetHeight(), level);
}

size_t Texture2D::GetOffset(int x, int y) const {
    // In a 10x4 Rgba8 texture, (12, 1) is clamped to column 9 of row 1, at byte (10 + 9) * 4 = 76.
    const size_t row = std::clamp(y, 0, GetHeight() - 1), column = std::clamp(x, 0, GetWidth() - 1);
    return (row * GetWidth() + column) * GetBytesPerPixel(mFormat);
}

// An empty span means failure, already logged. Otherwise the span is valid until the level's
// storage is replaced or freed, as by Resize.
std::span<uint8_t> Texture2D::GetLevelToWrite(int level) {
    if (!CheckReadable()) return {};
    if (level < 0 || level >= GetLevelCount()) {
        EngineLog::Error("Texture '{}' has no level {}", GetName(), level);
        return {};
    }
    mLevels[level].resize(GetPixelCount(level) * GetBytesPerPixel(mFormat));
    return mLevels[level];
}

}  // namespace ferro
