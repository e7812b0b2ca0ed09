#pragma once

#include <span>

#include "platform/engine/render/Image.h"
#include "platform/engine/render/Texture.h"

namespace ferro {

enum class Mipmaps : bool { No, Yes };

/// A texture whose pixels come from memory, bottom row first. Changes are sure to show after Apply.
/// Nothing reaches the graphics device before the texture is first drawn with.
///
/// What reads or writes pixels logs an error, changes nothing and answers false or nothing if the texture is no longer
/// readable or an argument does not fit.
class Texture2D final : public Texture {
    FERRO_OBJECT(Texture2D, Texture);

public:
    /// All bytes are 0 at first. Throws std::invalid_argument for an impossible size or an unknown format.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::Rgba8, Mipmaps mipmaps = Mipmaps::No);
    explicit Texture2D(const Image& image, Mipmaps mipmaps = Mipmaps::No);
    Texture2D() : Texture2D(1, 1) {}

    /// A texture of one pixel.
    static Ref<Texture2D> CreateSolid(Color color);

    TextureFormat GetFormat() const { return mFormat; }
    int GetLevelCount() const;

    /// Takes size and pixels from a PNG, JPEG or WebP file; the format becomes Rgba8.
    bool LoadImage(ByteView file);
    /// The pixels of level 0 in the texture's format. Bytes beyond them are ignored.
    bool LoadRawData(ByteView bytes);
    /// The same bytes, to be read or written in place.
    std::span<uint8_t> GetRawData();

    /// A position outside the texture is moved to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    std::vector<Color> GetPixels() const;
    /// These two write a whole level. Smaller levels that are never written are computed from level 0.
    bool SetPixels(std::span<const Color> pixels, int level = 0);
    bool Fill(Color color, int level = 0);

    /// Copies `area` of any other texture, readable or not, to (x, y) of this one.
    bool CopyFrom(Texture& source, PixelRect area, int x = 0, int y = 0);
    /// The same from the active render target; see RenderTexture::GetActive.
    bool ReadPixels(PixelRect area, int x = 0, int y = 0);

    void Apply() { mChanged = true; }
    /// Applies, and gives up the copy in memory as soon as the device has the pixels.
    void MakeUnreadable();
    bool IsReadable() const { return mReadable; }

    Ref<Asset> Clone() const override;

private:
    bool BindStorage() override;
    void ResetContent() override;
    void OnDestroy() override;

    bool CheckReadable() const;
    size_t GetPixelCount(int level) const;
    size_t GetOffset(int x, int y) const;
    /// Empty, and logged, when the level cannot be written.
    std::span<uint8_t> GetLevelToWrite(int level);
    void CopyFromMemory(const Texture2D& source, PixelRect area, int x, int y);
    void Upload();

    TextureFormat mFormat;
    Mipmaps mMipmaps;
    std::vector<Bytes> mLevels;  ///< Empty where the device computes the level.
    bool mReadable = true;
    bool mChanged = true;
};

}  // namespace ferro
