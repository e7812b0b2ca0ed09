#pragma once

#include "platform/engine/base/AnimationCurve.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// The main light, the back light and the ground shadow of the models in a scene, as global shader values. The main
/// light shines along the object's forward axis. The values outlast the component, and the last to publish wins.
class SceneLightBase : public FerroBehaviour {
    FERRO_OBJECT(SceneLightBase, FerroBehaviour);

public:
    Color color = Color::White();
    float Intensity = 1;
    Vector3 shadowLightEulerAngles{30, 50, 0};
    Color shadowColor{0.1f, 0.1f, 0.1f, 0.5f};
    float shadowHeight = 0;  ///< Of the ground.
    float shadowFalloff = 0.12f;
    Vector3 backLightEulerAngles{30, 50, 0};
    Color backLightColor = Color::White();
    float backLightIntensity = 1;

    /// Stores and publishes that one light.
    void SetBackLight(Vector3 eulerAngles, Color bColor, float bIntensity);

protected:
    SceneLightBase() = default;

    void Publish(Vector3 backLightAngles) const;
    void StoreMainLight(Vector3 eulerAngles, Color mainColor, float mainIntensity);

private:
    void PublishMainLight(Quaternion rotation) const;
    void PublishBackLight(Vector3 eulerAngles) const;
};

/// Its back light keeps an angle to the main light.
class SceneModelLight final : public SceneLightBase {
    FERRO_OBJECT(SceneModelLight, SceneLightBase);

public:
    Vector3 backLightOffsetByMainLight{0, 90, 0};

    /// Publishes everything, as its creation does.
    void Reset();
    void SetMainLight(Vector3 eulerAngles, Color mainColor, float mainIntensity);

private:
    void OnCreate() override { Reset(); }
};

/// Adds a point light where its object stands, whose brightness follows a curve over time.
class SceneModelPointLight final : public SceneLightBase {
    FERRO_OBJECT(SceneModelPointLight, SceneLightBase);

public:
    float pointLightRange = 5;
    Color pointLightColor{1, 0, 0};
    AnimationCurve pointLightIntensity;
    float pointShadowLightHeightOffset = 2;

    /// Publishes everything, and begins the curve again.
    void AllReset();
    void SetMainLight(Vector3 localEulerAngles, Color mainColor, float mainIntensity);

private:
    void OnCreate() override;
    void OnFrame() override;

    float lastTime = 0;
};

}  // namespace ferro
