#pragma once

#include <map>

#include "platform/engine/render/Material.h"

namespace ferro {

/// Lets water flow over the registered tile materials by exchanging their shaders.
class FloorWater {
public:
    bool open = true;
    float maxWaterStrength = 0.15f;
    float colorIntensity = 0.9f;
    Ref<Texture> normal;

    /// A name that is taken keeps its material.
    void Add(std::string name, Ref<Material> material);
    /// The material gets its shader back.
    void Remove(const std::string& name);
    void Clear() { matDic.clear(); }

    /// For a new rain: no water yet, and every material to be converted.
    void reset();
    /// One frame of rising and of draining.
    void Rise();
    void Drain();
    void RestoreShaders();

private:
    struct Tile {
        Ref<Material> material;
        Ref<Shader> formerShader;
    };

    void Convert(Tile& tile) const;
    static void Restore(Tile& tile);
    void SetStrength(float strength);

    std::map<std::string, Tile> matDic;
    float curWaterStrength = 0;
    bool mapChange = false;
};

}  // namespace ferro
