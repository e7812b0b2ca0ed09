#pragma once

#include <vector>

#include "platform/engine/render/Texture2D.h"

namespace ferro {

/// The light and the air of the scene, for the shaders that ask for them.
class RenderSettings {
public:
    static inline Color AmbientLight{0.2f, 0.2f, 0.2f};

    /// Fog thickens evenly from its start to its end, and besides that by its density for each unit of distance.
    static inline bool Fog = false;
    static inline Color FogColor{0.5f, 0.5f, 0.5f};
    static inline float FogStart = 0;
    static inline float FogEnd = 300;
    static inline float FogDensity = 0;

    /// Kept for the scripts. No light has a halo or a flare.
    static inline float HaloStrength = 0.5f;
    static inline float FlareStrength = 1;
    static inline float FlareFadeSpeed = 3;

    /// What Renderer::GetLightmapIndex counts in. A new scene begins without any.
    static std::vector<Ref<Texture2D>>& Lightmaps();
};

enum class AnisotropyMode { Off = 0, PerTexture = 1, Forced = 2 };

/// What is traded for speed.
class QualitySettings {
public:
    static constexpr int kMaxPixelLights = 4;

    static inline int PixelLightCount = kMaxPixelLights;
    static inline int BonesPerVertex = 4;
    static inline AnisotropyMode Anisotropy = AnisotropyMode::PerTexture;
    /// Samples a pixel of the screen; 0 or 1 for no anti-aliasing.
    static inline int AntiAliasing = 0;
    /// Refreshes of the display that a frame waits for.
    static inline int VerticalSyncCount = 0;

    /// From 0 to 3, which is where it starts. It sets the first three values above; other numbers are clamped.
    static void SetLevel(int level);
    static int GetLevel();
};

}  // namespace ferro
