#pragma once

#include <filesystem>

#include "platform/engine/render/Image.h"

namespace ferro {

class RenderTexture;

/// The picture that the window shows. It is cleared to black before the cameras of a frame draw, and can be read until
/// those of the next frame do. Asking for its size opens no window.
class Screen {
public:
    /// The size of Application::Options, until it is changed.
    static int GetWidth();
    static int GetHeight();
    static float GetDpi();
    /// Resizes the window too. Logs and ignores an impossible size.
    static void SetResolution(int width, int height);
    /// The size that SetResolution or the window gave, in `Immortal<std::shared_ptr<Screen::Kept>>()`. Where that is
    /// emptied, the screen follows Application::Options again; the window keeps its size until it is next set.
    struct Kept;

    /// Opaque. Empty without a graphics device.
    static Image Capture();
    /// As PNG. Logs and answers false on failure.
    static bool SaveScreenshot(const std::filesystem::path& file);

    /// For the engine's own use.
    static RenderTexture& GetTarget();
    static void BeginFrame();

private:
    friend class Window;

    static bool Resize(int width, int height);
};

}  // namespace ferro
