#pragma once

#include "platform/engine/render/Material.h"

namespace ferro {

class Scene2DEffectManager {
public:
    /// The shader of a battle scene's tiles. The runtime names none by itself.
    static inline Ref<Shader> battleShader;

    static Scene2DEffectManager& GetInstance();

    /// Takes back whatever tint a battle gave a cached tile that is drawn with that shader.
    void ResetBattleSceneTileMaterial(Material& material) const;
};

}  // namespace ferro
