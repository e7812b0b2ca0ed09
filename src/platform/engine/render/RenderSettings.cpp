/*
 * Holds the scene's list of lightmaps and the quality presets, where choosing a level copies its
 * row into the public settings.
 */
#include "platform/engine/render/RenderSettings.h"

#include <algorithm>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

struct QualityLevel {
    int pixelLightCount;
    int bonesPerVertex;
    AnisotropyMode anisotropy;
};

constexpr QualityLevel kLevels[] = {
    {1, 2, AnisotropyMode::Off},
    {2, 2, AnisotropyMode::PerTexture},
    {3, 4, AnisotropyMode::PerTexture},
    {4, 4, AnisotropyMode::PerTexture},
};
constexpr int kHighestLevel = std::size(kLevels) - 1;

// The last row equals the initial values of the public settings, so the two agree before SetLevel
// is called.
int gLevel = kHighestLevel;

}  // namespace

std::vector<Ref<Texture2D>>& RenderSettings::Lightmaps() {
    struct List : std::vector<Ref<Texture2D>> {
        // Subscribed when the list is first asked for; a replaced scene then empties it.
        Subscription clearing = Scene::Replaced().Subscribe([this] { clear(); });
    };
    return Immortal<List>();
}

void QualitySettings::SetLevel(int level) {
    // A level of 7 becomes 3: four pixel lights, four bones, anisotropy per texture.
    gLevel = std::clamp(level, 0, kHighestLevel);
    PixelLightCount = kLevels[gLevel].pixelLightCount;
    BonesPerVertex = kLevels[gLevel].bonesPerVertex;
    Anisotropy = kLevels[gLevel].anisotropy;
}

int QualitySettings::GetLevel() {
    return gLevel;
}

}  // namespace ferro
