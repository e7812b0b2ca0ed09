#pragma once

#include "platform/engine/render/Image.h"
#include "platform/engine/render/Texture.h"

namespace ferro {

struct RenderTextureDescription {
    int width = 1;
    int height = 1;
    int depthBits = 0;  ///< 0 for no depth buffer, 16, or 24 and more for one that comes with a stencil buffer.
    RenderTextureFormat format = RenderTextureFormat::Rgba8;
    int samples = 1;  ///< A wish: the device takes the nearest number it has.

    bool operator==(const RenderTextureDescription&) const = default;
};

/// A texture that is drawn into. Its storage is made, cleared to transparent black, when it is first used.
/// It starts bilinear and clamped.
class RenderTexture final : public Texture {
    FERRO_OBJECT(RenderTexture, Texture);

public:
    /// Throws std::invalid_argument for an impossible size or an unknown format.
    explicit RenderTexture(const RenderTextureDescription& description = {});

    /// One from the pool, holding whatever its last user left. The size is brought into the possible range.
    static Ref<RenderTexture> GetTemporary(RenderTextureDescription description);
    /// Gives it back: it must not be used afterwards. Ignores what is empty, dead, not from the pool or back already.
    static void ReleaseTemporary(const Ref<RenderTexture>& texture);

    /// What Texture2D::ReadPixels reads; empty for the screen. While a camera renders it is that camera's target.
    static Ref<RenderTexture> GetActive();
    static void SetActive(Ref<RenderTexture> texture);

    RenderTextureDescription GetDescription() const;
    /// Frees the storage until the texture is next used.
    void ReleaseStorage();
    bool HasStorage() const { return mFramebuffer != 0; }

    /// Bottom row first. Empty when the area does not fit or there is no graphics device.
    std::vector<Color> ReadColors(PixelRect area);
    Image ReadImage();

    Ref<Asset> Clone() const override;

    /// For the engine's own use: directs drawing here. False without a graphics device, or if it refuses the format.
    bool BindAsTarget();
    /// For the engine's own use: a framebuffer that holds the picture with one sample a pixel; 0 on failure.
    unsigned GetResolvedFramebuffer();

private:
    friend class RenderTexturePool;

    bool BindStorage() override;
    void ResetContent() override { ReleaseStorage(); }
    void OnDestroy() override { ReleaseStorage(); }

    bool EnsureStorage();
    bool CreateStorage();

    int mDepthBits;
    RenderTextureFormat mFormat;
    int mSamples;

    unsigned mFramebuffer = 0;             ///< Around the texture.
    unsigned mMultisampleFramebuffer = 0;  ///< Drawn into instead, when there is one.
    unsigned mMultisampleColor = 0;
    unsigned mDepthBuffer = 0;
    bool mUnresolved = false;
    bool mRefused = false;
    bool mRented = false;
};

}  // namespace ferro
