/*
 * Swaps the shaders of registered tiles for flowing ones and moves a common water strength up or
 * down, one step a call. Add only marks the map as changed; the next Rise while open does the
 * converting. Each converted tile remembers its former shader, which Restore puts back.
 */
#include "world/weather/FloorWater.h"

#include "assets/shaders/ShaderManager.h"

namespace ferro {
namespace {

// Shares of the full strength, a frame.
constexpr float kRise = 0.002f;
// With a maximum of 0.15, Rise adds 0.0003 a call and needs about 500 calls, while Drain takes
// 0.03 and is done in about five.
constexpr float kDrain = 0.2f;

Ref<Shader> FindFlowingVersion(const Ref<Shader>& shader) {
    ShaderManager& library = ShaderManager::GetInstance();
    if (shader == library.SceneSpriteShaderOrder2()) return library.FindShader("B/Scene/ScenefloorWaterFlow");
    if (shader == library.SceneSpriteAlphaShaderOrder5()) return library.FindShader("B/Scene/ScenefloorWaterFlowAlpha");
    return {};
}

}  // namespace

void FloorWater::Add(std::string name, Ref<Material> material) {
    // Or-ed in, so that a name already taken does not wipe out a mark still waiting for Rise.
    mapChange |= matDic.try_emplace(std::move(name), Tile{std::move(material)}).second;
}

void FloorWater::Remove(const std::string& name) {
    if (const auto entry = matDic.extract(name)) Restore(entry.mapped());
}

void FloorWater::reset() {
    curWaterStrength = 0;
    mapChange = true;
}

void FloorWater::Rise() {
    if (!open) return;
    if (std::exchange(mapChange, false)) {
        for (auto& [name, tile] : matDic) Convert(tile);
    }
    if (maxWaterStrength > curWaterStrength) SetStrength(curWaterStrength + maxWaterStrength * kRise);
}

void FloorWater::Drain() {
    if (open) SetStrength(std::max(0.f, curWaterStrength - maxWaterStrength * kDrain));
}

void FloorWater::RestoreShaders() {
    for (auto& [name, tile] : matDic) Restore(tile);
}

void FloorWater::Convert(Tile& tile) const {
    const Ref<Shader> flowing =
        tile.material && tile.material->GetShader() ? FindFlowingVersion(tile.material->GetShader()) : nullptr;
    // A tile that already flows ends here, since the flowing shaders have no flowing version
    // themselves. Its formerShader is therefore not overwritten, and converting the whole map
    // again does no harm.
    if (!flowing) return;
    tile.formerShader = tile.material->GetShader();
    tile.material->SetShader(flowing);
    tile.material->SetTexture(ShaderManager::NormalMapId, normal);
    tile.material->SetFloat(ShaderManager::UVStrengthId, curWaterStrength);
    tile.material->SetFloat(ShaderManager::ColorIntensityId, colorIntensity);
}

void FloorWater::Restore(Tile& tile) {
    // Emptied as it is read, so a second call, or one for a tile never converted, changes nothing.
    const Ref<Shader> former = std::exchange(tile.formerShader, {});
    if (former && tile.material) tile.material->SetShader(former);
}

void FloorWater::SetStrength(float strength) {
    curWaterStrength = strength;
    for (auto& [name, tile] : matDic) {
        if (tile.material) tile.material->SetFloat(ShaderManager::UVStrengthId, strength);
    }
}

}  // namespace ferro
