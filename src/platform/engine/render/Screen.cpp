/*
 * Holds the size of the screen and the render texture that stands for it. A new size is only
 * stored; the texture catches up when GetTarget is next called. The first GetTarget also
 * subscribes to the Present phase, where the picture is resolved and handed to the window.
 */
#include "platform/engine/render/Screen.h"

#include <utility>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {
namespace {

// At 24 bits the target gets a stencil buffer as well, which passes with stencil settings need.
constexpr int kDepthBits = 24;

struct ScreenState {
    Ref<RenderTexture> target;
    Subscription presenting;
};

}  // namespace

struct Screen::Kept {
    std::optional<std::pair<int, int>> size;
};

int Screen::GetWidth() {
    const auto& size = Renewed<Kept>().size;
    // Sizes from the options are clamped, so a width of 0 becomes 1, whereas Resize rejects such a
    // size.
    return size ? size->first : std::clamp(Application::Options.width, 1, Image::kMaxSide);
}

int Screen::GetHeight() {
    const auto& size = Renewed<Kept>().size;
    return size ? size->second : std::clamp(Application::Options.height, 1, Image::kMaxSide);
}

float Screen::GetDpi() {
    return Window::GetDpi();
}

void Screen::SetResolution(int width, int height) {
    // Resize alone stores the size and leaves the window as it is.
    if (Resize(width, height)) Window::Resize(width, height);
}

bool Screen::Resize(int width, int height) {
    if (!Image::IsValidSize(width, height)) {
        EngineLog::Error("The screen cannot be {}x{} pixels", width, height);
        return false;
    }
    Renewed<Kept>().size = {width, height};
    return true;
}

RenderTexture& Screen::GetTarget() {
    ScreenState& state = Immortal<ScreenState>();
    if (!state.target) {
        state.target = MakeAsset<RenderTexture>(RenderTextureDescription{GetWidth(), GetHeight(), kDepthBits});
        state.target->SetName("Screen");
        // Subscribed together with making the target, hence once. The callback goes through
        // GetTarget again, so a size changed during the frame is applied before the picture is
        // shown. Framebuffer 0 means failure, and nothing is shown.
        state.presenting = FrameLoop::At(Phase::Present).Subscribe([] {
            if (const unsigned picture = GetTarget().GetResolvedFramebuffer()) {
                Window::Show(picture, GetWidth(), GetHeight());
            }
        });
    }
    if (state.target->GetWidth() != GetWidth() || state.target->GetHeight() != GetHeight()) {
        state.target->Resize(GetWidth(), GetHeight());
    }
    return *state.target;
}

void Screen::BeginFrame() {
    // Before anything has asked for the target there is nothing to clear, and this does not create
    // it.
    if (Immortal<ScreenState>().target) Graphics::Clear({}, Color::Black());
}

Image Screen::Capture() {
    Image image = GetTarget().ReadImage();
    // Drawing may leave any alpha in the target; the captured picture has to be opaque.
    for (Color32& pixel : image.pixels) pixel.a = UINT8_MAX;
    return image;
}

bool Screen::SaveScreenshot(const std::filesystem::path& file) {
    return Guarded("Cannot save the screenshot " + file.string(), [&] { ReplaceFile(file, Capture().EncodePng()); });
}

}  // namespace ferro
