#pragma once

#include <optional>

#include "platform/engine/render/TextureFormat.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

/// A part of a texture or of the screen, from its bottom left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    /// False for an empty rectangle.
    bool FitsIn(int outerWidth, int outerHeight) const {
        return x >= 0 && y >= 0 && width > 0 && height > 0 && width <= outerWidth - x && height <= outerHeight - y;
    }
};

/// What a shader can sample. Texture coordinate (0, 0) is the bottom left corner.
class Texture : public Asset {
    FERRO_OBJECT(Texture, Asset);

public:
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    /// Logs and changes nothing for a size that no texture can have. Otherwise the content is lost.
    bool Resize(int width, int height);
    void SetWidth(int width) { Resize(width, mHeight); }
    void SetHeight(int height) { Resize(mWidth, height); }

    FilterMode GetFilter() const { return mSampling.filter; }
    void SetFilter(FilterMode filter) { mSampling.filter = filter; }
    TextureWrap GetWrap() const { return mSampling.wrap; }
    void SetWrap(TextureWrap wrap) { mSampling.wrap = wrap; }
    /// Counts for textures with mip levels; 1 is none. See QualitySettings::Anisotropy.
    void SetAnisotropy(int level) { mSampling.anisotropy = level; }

    /// For the engine's own use: binds it to the device's current texture unit, uploading what has changed.
    void Bind();

protected:
    /// Throws std::invalid_argument for a size that no texture can have.
    Texture(int width, int height);

    /// Creates `mDeviceTexture` if need be, binds it and brings it up to date. Answers whether it has mip levels.
    virtual bool BindStorage() = 0;
    /// The size has been set: what was stored no longer counts.
    virtual void ResetContent() = 0;

    void CreateDeviceTexture();
    void DeleteDeviceTexture();

    unsigned mDeviceTexture = 0;

private:
    struct Sampling {
        FilterMode filter = FilterMode::Bilinear;
        TextureWrap wrap = TextureWrap::Repeat;
        int anisotropy = 1;

        bool operator==(const Sampling&) const = default;
    };

    int mWidth;
    int mHeight;
    Sampling mSampling;
    std::optional<Sampling> mDeviceSampling;
};

}  // namespace ferro
