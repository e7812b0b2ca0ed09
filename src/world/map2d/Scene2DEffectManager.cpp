/*
 * Undoes a battle's tint on a tile material by setting white and intensity 1, provided that the
 * material uses battleShader.
 */
#include "world/map2d/Scene2DEffectManager.h"

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

Scene2DEffectManager& Scene2DEffectManager::GetInstance() {
    return Immortal<Scene2DEffectManager>();
}

void Scene2DEffectManager::ResetBattleSceneTileMaterial(Material& material) const {
    // While battleShader is unset nothing matches, not even a material without a shader.
    if (!battleShader || material.GetShader() != battleShader) return;
    material.SetMainColor(Color::White());
    material.SetFloat(ShaderManager::IntensityId, 1);
}

}  // namespace ferro
