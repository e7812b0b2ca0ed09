#pragma once

#include "fx/effects/SceneFx.h"
#include "platform/engine/base/Signal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"

namespace ferro {

class Morvane;

/// One kind of screen transition: it sets up the host's material and moves it from progress 0 to 1.
class MorvaneDelegate {
public:
    virtual ~MorvaneDelegate() = default;

    virtual void Init(Morvane& host) = 0;
    virtual void onScreenObscured(Morvane& host, float progress) = 0;
};

/// Hides a change of scene behind a picture of the last frame. A transition takes that picture at the end of the frame
/// in which it starts; the caller then drives it with SetProgress and ends it with cleanup.
class Morvane final : public FerroBehaviour {
    FERRO_OBJECT(Morvane, FerroBehaviour);

public:
    /// Whether cleanup keeps the host for the next transition.
    static inline bool keepMorvaneInstance = true;

    static Morvane& GetInstance();
    /// The picture is up: the scene may change now.
    static Signal<>& onScreenObscured();
    static Signal<>& onTransitionComplete();

    /// The effects named by `fx_path` must have been added with AddEffect; one that was not is left out.
    void TransitionMaskFX(std::string shader, std::string mask_path, std::string fx_path);
    void TransitionRimMaskFX(std::string shader, std::string mask_path, std::string fx_path, float brightness,
                             float transparent_start_point);
    void TransitionMaskFXNotEffect(std::string shader, std::string mask_path);
    void TransitionRippleFX(std::string shader, float speed, float amplitude);
    void TransitionWindFX(std::string shader, float size, float height, int verticalOrHorizontal, std::string fx_path,
                          float begin, float end);
    void TransitionWaterWave(std::string shader, float distanceFactor, float timeFactor, float totalFactor,
                             float waveWidth);
    /// It takes the place of one that is running.
    void transitionWithDelegate(std::unique_ptr<MorvaneDelegate> transition);

    void SetProgress(float progress);
    static void cleanup();

    /// Prepares a hidden scene effect, once a name.
    void AddEffect(const std::string& effect_name);
    /// Shows it. Empty for a name that was not added.
    Handle<SceneFx> GetEffect(std::string_view effect_name);

    /// Of the quad that shows the picture, while a transition runs.
    Material& GetMaterial() const { return *material; }

private:
    Routine setupCameraAndTexture();
    void CreateCamera();

    static inline Handle<Morvane> mInstance;

    std::unique_ptr<MorvaneDelegate> _morvaneDelegate;
    Handle<Camera> morvaneCamera;
    Ref<Material> material;
    TextMap<Handle<SceneFx>> TransitionEffectList;
};

}  // namespace ferro
