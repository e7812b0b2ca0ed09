/*
 * Keeps a texture's size and sampling settings and applies them to the device when it is bound.
 * Setters only change mSampling; Bind lets the subclass prepare its storage, then compares the
 * wanted settings with mDeviceSampling and sends them if they differ. Resizing goes through the
 * subclass too, which drops its old content.
 */
#include "platform/engine/render/Texture.h"

#include <GLES3/gl3.h>
// The extensions build on the above.
#include <GLES2/gl2ext.h>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr int kForcedAnisotropy = 8;

int EffectiveAnisotropy(int level) {
    if (QualitySettings::Anisotropy == AnisotropyMode::Off) return 1;
    // With Forced, level 2 becomes 8 but level 16 stays 16. Otherwise levels below 1 are raised to
    // 1.
    return std::max(level, QualitySettings::Anisotropy == AnisotropyMode::Forced ? kForcedAnisotropy : 1);
}

GLint MinificationFilter(FilterMode filter, bool hasMipmaps) {
    if (filter == FilterMode::Point) return hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!hasMipmaps) return GL_LINEAR;
    return filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

GLint WrapParameter(TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp) return GL_CLAMP_TO_EDGE;
    return wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

std::string DescribeBadSize(int width, int height) {
    return fmt::format("A texture cannot be {}x{} pixels", width, height);
}

}  // namespace

FERRO_DESCRIBE(Texture) {}

Texture::Texture(int width, int height) : mWidth(width), mHeight(height) {
    if (!Image::IsValidSize(width, height)) throw std::invalid_argument(DescribeBadSize(width, height));
}

bool Texture::Resize(int width, int height) {
    if (!Image::IsValidSize(width, height)) {
        EngineLog::Write(LogType::Error, DescribeBadSize(width, height));
        return false;
    }
    // The size must be set before ResetContent, which works out the new storage from it.
    mWidth = width;
    mHeight = height;
    ResetContent();
    return true;
}

void Texture::Bind() {
    // This comes first because glTexParameteri acts on the texture that is bound, and the storage
    // may only be created here.
    const bool hasMipmaps = BindStorage();
    Sampling wanted = mSampling;
    wanted.anisotropy = hasMipmaps ? EffectiveAnisotropy(mSampling.anisotropy) : 1;
    // The exchange records the new settings while comparing the old ones. After
    // DeleteDeviceTexture there are none, so a new texture gets all its parameters.
    if (mDeviceTexture == 0 || std::exchange(mDeviceSampling, wanted) == wanted) return;

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinificationFilter(wanted.filter, hasMipmaps));
    // Magnification has no mipmap filters in OpenGL, hence false whatever the texture has.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MinificationFilter(wanted.filter, false));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapParameter(wanted.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapParameter(wanted.wrap));
    static const bool hasAnisotropy = SystemInfo::HasGraphicsExtension("GL_EXT_texture_filter_anisotropic");
    if (hasAnisotropy) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted.anisotropy);
}

void Texture::CreateDeviceTexture() {
    glGenTextures(1, &mDeviceTexture);
    glBindTexture(GL_TEXTURE_2D, mDeviceTexture);
}

void Texture::DeleteDeviceTexture() {
    if (mDeviceTexture != 0 && Window::IsOpen()) glDeleteTextures(1, &mDeviceTexture);
    mDeviceTexture = 0;
    mDeviceSampling.reset();
}

}  // namespace ferro
