/*
 * Makes textures that can be drawn to, sampled and read back. Storage on the device is created at
 * first need by EnsureStorage, whether for drawing, sampling or reading. With multi-sampling,
 * drawing goes to a second framebuffer, and mUnresolved records that its samples have yet to be
 * copied into the texture; GetResolvedFramebuffer does so before sampling or reading. Temporary
 * textures pass through a pool that lends them out by description and drops those long idle.
 */
#include "platform/engine/render/RenderTexture.h"

#include <GLES3/gl3.h>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Drawer.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {
namespace {

constexpr int kShallowDepthBits = 16;

struct ActiveTarget : Ref<RenderTexture> {};

/// 0 for a number that is no format.
GLenum StorageOf(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::Rgba8: return GL_RGBA8;
        case RenderTextureFormat::RgbaHalf: return GL_RGBA16F;
        case RenderTextureFormat::PackedFloat: return GL_R11F_G11F_B10F;
    }
    return 0;
}

/// Storage is made and samples are resolved when a texture is bound, which is in the middle of drawing to another.
class KeepDrawTarget {
public:
    KeepDrawTarget() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &mFramebuffer); }
    // This binds the former draw target for reading as well, so whoever wants to read must bind
    // the read framebuffer after this has run.
    ~KeepDrawTarget() { glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer); }

private:
    GLint mFramebuffer = 0;
};

/// 0 for no multi-sampling.
int SupportedSamples(GLenum storage, int wanted) {
    GLint most = 0;
    // GL lists the sample counts from the highest down, so asking for one yields the maximum.
    // Wanting 8 where 4 is the most gives 4.
    if (wanted > 1) glGetInternalformativ(GL_RENDERBUFFER, storage, GL_SAMPLES, 1, &most);
    return most > 1 ? std::min(wanted, most) : 0;
}

// Leaves the new framebuffer bound, so that the attachments made next go to it.
GLuint BindNewFramebuffer() {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return framebuffer;
}

// Attaches to the framebuffer bound at the time. With 0 samples the storage is an ordinary one;
// all attachments of a framebuffer must agree in their samples.
GLuint AttachNewBuffer(GLenum attachment, GLenum storage, int samples, const Texture& size) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, storage, size.GetWidth(), size.GetHeight());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

}  // namespace

/// The temporary textures that are not in use.
class RenderTexturePool {
public:
    RenderTexturePool() {
        FrameLoop::At(Phase::Present).SubscribeForever([this] {
            // A texture given back in frame 100 is still there in frame 130 and goes in frame 131.
            std::erase_if(mIdle, [](const Entry& entry) { return Time::GetFrameCount() - entry.since > kIdleFrames; });
        });
    }

    Ref<RenderTexture> Take(const RenderTextureDescription& description) {
        // The newest first, so that those a busier frame needed can expire.
        const auto match = std::find_if(mIdle.rbegin(), mIdle.rend(), [&](const Entry& entry) {
            // The description must match in full, size and samples included. An entry whose
            // texture is gone is passed over.
            return entry.texture && entry.texture->GetDescription() == description;
        });
        Ref<RenderTexture> texture;
        if (match == mIdle.rend()) {
            texture = MakeAsset<RenderTexture>(description);
        } else {
            texture = std::move(match->texture);
            // The base of a reverse iterator lies one past its element, so the base of the next
            // one is the element itself.
            mIdle.erase(std::next(match).base());
        }
        // The last user may have changed these two. The pixels are not cleared here, so a reused
        // texture can still show its old picture.
        texture->SetFilter(FilterMode::Bilinear);
        texture->SetWrap(TextureWrap::Clamp);
        texture->mRented = true;
        return texture;
    }

    void GiveBack(const Ref<RenderTexture>& texture) {
        // The flag is set by Take and cleared here, so giving a texture back twice adds it once.
        // Listed twice, it could be lent to two users at the same time.
        if (texture && std::exchange(texture->mRented, false)) mIdle.push_back({texture, Time::GetFrameCount()});
    }

private:
    static constexpr int kIdleFrames = 30;

    struct Entry {
        Ref<RenderTexture> texture;
        int since;
    };

    std::vector<Entry> mIdle;
};

FERRO_DESCRIBE(RenderTexture) {}

RenderTexture::RenderTexture(const RenderTextureDescription& description)
    : Texture(description.width, description.height),
      mDepthBits(description.depthBits),
      mFormat(description.format),
      mSamples(description.samples) {
    // The format may be a number cast to the enum, so it is checked here, before any storage is
    // made.
    if (StorageOf(mFormat) == 0) {
        throw std::invalid_argument(fmt::format("There is no render texture format {}", static_cast<int>(mFormat)));
    }
    SetWrap(TextureWrap::Clamp);
}

Ref<RenderTexture> RenderTexture::GetTemporary(RenderTextureDescription description) {
    // A side of 0 or less becomes 1, so a size computed from a tiny window still works.
    description.width = std::clamp(description.width, 1, Image::kMaxSide);
    description.height = std::clamp(description.height, 1, Image::kMaxSide);
    return Immortal<RenderTexturePool>().Take(description);
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
    Immortal<RenderTexturePool>().GiveBack(texture);
}

Ref<RenderTexture> RenderTexture::GetActive() {
    return Immortal<ActiveTarget>().Get();
}

void RenderTexture::SetActive(Ref<RenderTexture> texture) {
    // This only records the texture; BindAsTarget does the binding.
    Immortal<ActiveTarget>() = {std::move(texture)};
}

RenderTextureDescription RenderTexture::GetDescription() const {
    return {GetWidth(), GetHeight(), mDepthBits, mFormat, mSamples};
}

// The copy has the same description and name but not the pixels.
Ref<Asset> RenderTexture::Clone() const {
    const Ref<RenderTexture> copy = MakeAsset<RenderTexture>(GetDescription());
    copy->SetName(GetName());
    return copy;
}

bool RenderTexture::EnsureStorage() {
    if (HasStorage()) return true;
    // After a refusal later calls fail at once, without another attempt or another log line, until
    // ReleaseStorage resets the flag.
    if (mRefused || !Window::Open()) return false;
    if (CreateStorage()) return true;
    EngineLog::Error("The graphics device refuses render texture '{}': {}x{}, format {}", GetName(), GetWidth(),
                     GetHeight(), static_cast<int>(mFormat));
    ReleaseStorage();
    // Must follow ReleaseStorage, which clears this flag.
    mRefused = true;
    return false;
}

bool RenderTexture::CreateStorage() {
    // Creation binds framebuffers of its own; this puts the caller's target back on each way out.
    const KeepDrawTarget keep;
    const GLenum storage = StorageOf(mFormat);
    CreateDeviceTexture();
    glTexStorage2D(GL_TEXTURE_2D, 1, storage, GetWidth(), GetHeight());
    mFramebuffer = BindNewFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mDeviceTexture, 0);

    const int samples = SupportedSamples(storage, mSamples);
    if (samples > 0) {
        mMultisampleFramebuffer = BindNewFramebuffer();
        mMultisampleColor = AttachNewBuffer(GL_COLOR_ATTACHMENT0, storage, samples, *this);
        // The clearing below reaches the samples alone, so the texture must count as out of date
        // until they are resolved.
        mUnresolved = true;
    }
    // Depth goes to the framebuffer bound last, which is the multi-sampled one if there is one. 24
    // bits bring a stencil along, 16 give plain depth, and 0 leaves out the buffer.
    if (mDepthBits > kShallowDepthBits) {
        mDepthBuffer = AttachNewBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, samples, *this);
    } else if (mDepthBits > 0) {
        mDepthBuffer = AttachNewBuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT16, samples, *this);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // New storage has undefined contents.
    Drawer::ClearBoundTarget(Color::Clear());
    return true;
}

void RenderTexture::ReleaseStorage() {
    if (HasStorage() && Window::IsOpen()) {
        const GLuint framebuffers[] = {mFramebuffer, mMultisampleFramebuffer};
        const GLuint buffers[] = {mMultisampleColor, mDepthBuffer};
        // GL skips the name 0 in these lists, so the multi-sampled parts need no test of their
        // own. Once the window is closed the names are merely forgotten.
        glDeleteFramebuffers(std::size(framebuffers), framebuffers);
        glDeleteRenderbuffers(std::size(buffers), buffers);
    }
    DeleteDeviceTexture();
    mFramebuffer = mMultisampleFramebuffer = mMultisampleColor = mDepthBuffer = 0;
    mUnresolved = mRefused = false;
}

bool RenderTexture::BindAsTarget() {
    if (!EnsureStorage()) return false;
    // Set before anything is drawn, because whatever follows changes the samples and not the
    // texture.
    mUnresolved = mMultisampleFramebuffer != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, mUnresolved ? mMultisampleFramebuffer : mFramebuffer);
    glViewport(0, 0, GetWidth(), GetHeight());
    return true;
}

unsigned RenderTexture::GetResolvedFramebuffer() {
    // Resolves once for each time the texture was bound as a target. Drawing that goes on after a
    // resolve is not noticed until BindAsTarget is called again. Without storage the result is 0,
    // which the readers below take as failure.
    if (EnsureStorage() && std::exchange(mUnresolved, false)) {
        const KeepDrawTarget keep;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mMultisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
        // GL demands equal rectangles when samples are resolved. Depth is not copied.
        glBlitFramebuffer(0, 0, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    return mFramebuffer;
}

bool RenderTexture::BindStorage() {
    // Resolving first lets the shader sample what was drawn last.
    GetResolvedFramebuffer();
    glBindTexture(GL_TEXTURE_2D, mDeviceTexture);
    return false;
}

std::vector<Color> RenderTexture::ReadColors(PixelRect area) {
    if (!area.FitsIn(GetWidth(), GetHeight()) || GetResolvedFramebuffer() == 0) return {};
    // Needed even after a resolve, since KeepDrawTarget has bound the caller's target for reading
    // again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    std::vector<Color> colors(static_cast<size_t>(area.width) * area.height);
    // GLES promises reading as bytes for a normalised format and as floats for a floating-point
    // one, so each takes its own path. The second writes straight into the colours, which must
    // therefore be four floats each.
    if (mFormat == RenderTextureFormat::Rgba8) {
        std::vector<Color32> bytes(colors.size());
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        std::ranges::transform(bytes, colors.begin(), &Color32::ToColor);
    } else {
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_FLOAT, colors.data());
    }
    return colors;
}

Image RenderTexture::ReadImage() {
    if (GetResolvedFramebuffer() == 0) return {};
    Image image{GetWidth(), GetHeight(), std::vector<Color32>(static_cast<size_t>(GetWidth()) * GetHeight())};
    if (mFormat == RenderTextureFormat::Rgba8) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
        glReadPixels(0, 0, GetWidth(), GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        // Formats with floats are read as colours and then converted pixel by pixel, as they
        // cannot be relied on to be read as bytes.
        std::ranges::transform(ReadColors({0, 0, GetWidth(), GetHeight()}), image.pixels.begin(), Color32::From);
    }
    return image;
}

}  // namespace ferro
