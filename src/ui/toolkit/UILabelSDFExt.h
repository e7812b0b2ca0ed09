#pragma once

#include "ui/toolkit/WexoText.h"

namespace ferro {

/// The tuning of distance-field text.
class UILabelSDFExt {
public:
    static constexpr const char* kShaderName = "Unlit/SdfText";
    static constexpr int defaultFontSize = 24;
    static constexpr float uv2ScaleCorrection = 0.08f;
    static constexpr float runtimeWeightBold = 0;

    static constexpr float kUsualBaselineCorrection = 12;
    static constexpr float Default_OutlineWidth = 6;
    static constexpr float Default_UnderlayOffsetX = 1;
    static constexpr float Default_UnderlayOffsetY = -1;
    static constexpr float Default_UnderlayDilate = 1;

    // The configuration may change these four.

    /// Lowers the glyphs.
    static inline float baselineCorrection = kUsualBaselineCorrection;
    /// Factors on the advance: of every character, of a space, and of text that is bold or has an effect.
    static inline float advanceCorrection = 0.7f;
    static inline float sdfSpaceMultiplier = 2;
    static inline float effect_advance = 1.001f;

    static void InitSDFMat(Material& material);
};

}  // namespace ferro
