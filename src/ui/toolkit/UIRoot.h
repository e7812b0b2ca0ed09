#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;

/// The top of a UI. It scales its object so that an orthographic camera of size 1 sees GetActiveHeight units.
class UIRoot final : public FerroBehaviour {
    FERRO_OBJECT(UIRoot, FerroBehaviour);

public:
    enum class Scaling {
        Flexible = 0,     ///< A unit is a pixel, while the screen's height lies between the minimum and the maximum.
        Constrained = 1,  ///< The manual size is fitted to the screen.
    };

    /// The enabled roots, in the order of enabling.
    static const std::vector<Handle<UIRoot>>& GetList();
    /// The first of them.
    static Handle<UIRoot> ActiveMainRoot();
    /// That of the root above `object`; 1 without one.
    static float GetPixelSizeAdjustmentOf(Handle<GameObject> object);

    Scaling scalingStyle = Scaling::Flexible;
    int manualWidth = 1280;
    int manualHeight = 720;
    /// With both, all of the manual size is shown; with neither, it covers the screen.
    bool fitWidth = false;
    bool fitHeight = true;
    int minimumHeight = 320;
    int maximumHeight = 1536;

    /// The screen's height in units.
    int GetActiveHeight() const;
    /// Units for each pixel of a screen that high.
    float GetPixelSizeAdjustment(int screenHeight) const;
    /// The camera below it that shows the UI.
    Handle<Camera> GetCamera() const;

    /// Applies the fields now. It also runs every frame.
    void UpdateScale();

private:
    void OnEnable() override;
    void OnFrame() override { UpdateScale(); }
    void OnDisable() override;

    int ClampHeight(int screenHeight) const;

    mutable Handle<Camera> mCamera;
};

}  // namespace ferro
