#pragma once

#include "art/Recipe.h"
#include "platform/engine/render/Image.h"
#include "writers/GltfWriter.h"

namespace ferro {

/// Builds meshes of rounded solids. They share one texture, in which each colour is a strip that darkens downwards.
class Sculptor {
public:
    static constexpr const char* kPaint = "paint";
    static constexpr const char* kGlow = "glow";

    /// Its surfaces have the materials kPaint and kGlow.
    RiggedMesh Sculpt(std::string name, const Json& bones, const Json& solids);
    /// For the meshes so far.
    Image GetTexture() const;

private:
    void AddSolid(RiggedMesh& model, const Json& solid, bool mirrored);
    float FindStrip(Color color);

    std::vector<Color> mColors;
};

}  // namespace ferro
