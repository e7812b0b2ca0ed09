#pragma once

#include "models/spawn/SkinObjectSpawn.h"

namespace ferro {

/// Makes an animated model of several parts, combined into one mesh with a sub-mesh for each distinct material, and
/// changes its parts. Its skeleton is cached; the parts' meshes are let go once they are combined.
class MultiSkinObjectSpawn final : public SkinObjectSpawn {
public:
    /// How the names of combined meshes end: that of a template, and that of one model with changed parts.
    static constexpr std::string_view NewMeshName = "_newMesh";
    static constexpr std::string_view ChangeElemetMeshName = "_changeElement";

    using SkinObjectSpawn::SkinObjectSpawn;

    void ChangeElement(const VisualPropertyInfo& vpi) override;

private:
    void CreateWithConfig(const VisualPropertyInfo& vpi) override;
    Handle<GameObject> CombineGameObject(Handle<GameObject> root, bool changeElement) override;
    void LoadBoneAsset(const WWWLoader& mainAssetLoader) override;

    void LoadBoneElement(Requests& requests);
    /// False when the cache lacks the skeleton.
    bool TryLoadCachedBone();
};

}  // namespace ferro
