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
    /// Back to the size of Application::Options, window and all, for a process that starts the client more than once.
    static void StartAfresh();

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
