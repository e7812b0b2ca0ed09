#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

enum class LightKind { Directional = 0, Point = 1 };

/// A light for the shaders that ask for lighting. A directional one shines along its object's forward axis.
/// Each camera takes those that matter most at its position, up to QualitySettings::PixelLightCount.
class Light final : public Behaviour {
    FERRO_OBJECT(Light, Behaviour);

public:
    LightKind kind = LightKind::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  ///< Of a point light.

    /// The enabled lights of active objects.
    static const std::vector<Light*>& GetAll();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ferro
