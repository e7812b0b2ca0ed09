#pragma once

#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"

namespace ferro {

/// What the two components that bloom are set to.
struct BloomSettings {
    float intensity = 1;
    float threshold = 0.5f;  ///< In gamma space.
    float softKnee = 0.5f;
    float diffusion = 7;        ///< The spread; each step, up to 10, doubles it.
    float anamorphicRatio = 0;  ///< From -1, wider, to 1, taller.

    float GetStrength() const { return std::exp2(intensity / 10) - 1; }
};

/// Blurs the bright parts of a picture by halving it again and again and adding the halves up on the way back.
struct BloomPyramid {
    static constexpr const char* kShader = "B/ScreenEffect/Bloom";
    static inline const PropertyId BloomTexId = "_BloomTex";

    BloomPyramid(const BloomSettings& settings, int pictureWidth, int pictureHeight);

    /// Sets the values of `material`, which has kShader, and records the passes. They leave the blur as the global
    /// "_BloomTex".
    void Record(CommandBuffer& buffer, const Ref<Material>& material, PropertyId source,
                RenderTextureFormat format) const;

    int width, height;  ///< Of the first level.
    int levels;
    float sampleScale;
    Vector4 thresholdCurve;
};

}  // namespace ferro
