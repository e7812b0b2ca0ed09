#pragma once

#include <optional>

#include "platform/engine/scene/Handle.h"

namespace ferro {

class Camera;
class UITexture;

/// Freezes the screen into a texture widget on a new object "Screen" under the UI root. The cameras draw inside the
/// call. Size, depth and end of the widget are up to the caller; `percent` is the picture's size as a share of the
/// screen's, and the other numbers are the widget's blur settings.
class BlurScreen {
public:
    /// Only what the main camera sees, by default at full size. None without that camera.
    static Handle<UITexture> GrepScene(int power, float radius, int iterations, std::optional<float> percent = {});
    /// The UI over what `camera`, or else the main camera, sees, at half size.
    static Handle<UITexture> GrepSceneAndUI(int power, float radius, int iterations, Handle<Camera> camera);
    static Handle<UITexture> GrepSceneAndUIWithoutBlur(float percent, Handle<Camera> camera);
};

}  // namespace ferro
