/*
 * Sizes a bloom pyramid and records its passes. The constructor turns the settings and the picture
 * size into level count, sample scale and threshold curve; Record shrinks the picture level by
 * level, climbs back up and leaves the result in the global BloomTexId.
 */
#include "fx/post/BloomPyramid.h"

#include <fmt/format.h>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr int kMostLevels = 16;
constexpr float kWidestDiffusion = 10;

// Blit gets these as pass numbers, so their order must match the shader's passes.
enum Pass { kFirstDownsample, kDownsample, kUpsample };

struct Level {
    PropertyId down, up;
};

const std::array<Level, kMostLevels>& Levels() {
    static const auto levels = [] {
        std::array<Level, kMostLevels> named;
        for (int i = 0; i < kMostLevels; ++i)
            named[i] = {fmt::format("_BloomMipDown{}", i), fmt::format("_BloomMipUp{}", i)};
        return named;
    }();
    return levels;
}

// The sRGB curve: 0.5 becomes about 0.214.
float GammaToLinear(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

BloomPyramid::BloomPyramid(const BloomSettings& settings, int pictureWidth, int pictureHeight) {
    const float widening = Clamp01(-settings.anamorphicRatio);
    const float heightening = Clamp01(settings.anamorphicRatio);
    // A ratio of 0 halves both sides, -1 keeps the full width and 1 the full height: 1920x1080
    // gives 960x540, 1920x540 or 960x1080.
    width = std::max(FloorToInt(static_cast<float>(pictureWidth) / (2 - widening)), 1);
    height = std::max(FloorToInt(static_cast<float>(pictureHeight) / (2 - heightening)), 1);

    const float spread = std::log2(static_cast<float>(std::max(width, height))) +
                         std::fmin(settings.diffusion, kWidestDiffusion) - kWidestDiffusion;
    levels = std::clamp(FloorToInt(spread), 1, kMostLevels);
    // The fraction that the level count drops goes into the sample scale. A longer side of 960 and
    // a diffusion of 7 give a spread of 6.907, so 6 levels and a scale of 1.407.
    sampleScale = 0.5f + spread - std::floor(spread);

    const float threshold = GammaToLinear(settings.threshold);
    // The small addend keeps the division below from being by zero when the threshold or the soft
    // knee is 0.
    const float knee = threshold * settings.softKnee + 0.00001f;
    thresholdCurve = {threshold, threshold - knee, 2 * knee, 0.25f / knee};
}

void BloomPyramid::Record(CommandBuffer& buffer, const Ref<Material>& material, PropertyId source,
                          RenderTextureFormat format) const {
    static const PropertyId ThresholdId = "_Threshold", SampleScaleId = "_SampleScale";
    material->SetVector(ThresholdId, thresholdCurve);
    material->SetFloat(SampleScaleId, sampleScale);

    PropertyId last = source;
    for (int i = 0; i < levels; ++i) {
        const RenderTextureDescription size{
            .width = std::max(width >> i, 1), .height = std::max(height >> i, 1), .format = format};
        buffer.GetTemporary(Levels()[i].down, size);
        // The smallest level needs none, as the way up starts from its down texture.
        if (i + 1 < levels) buffer.GetTemporary(Levels()[i].up, size);
        buffer.Blit(last, Levels()[i].down, material, i == 0 ? kFirstDownsample : kDownsample);
        last = Levels()[i].down;
    }
    // With a single level this is skipped, and the first down texture is the result.
    for (int i = levels - 2; i >= 0; --i) {
        // Blit takes one source, so the upsample pass gets its second texture through this global,
        // set anew before each blit.
        buffer.SetGlobalTexture(BloomTexId, Levels()[i].down);
        buffer.Blit(last, Levels()[i].up, material, kUpsample);
        last = Levels()[i].up;
    }
    buffer.SetGlobalTexture(BloomTexId, last);
}

}  // namespace ferro
