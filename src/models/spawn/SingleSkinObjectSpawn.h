#pragma once

#include "models/spawn/SkinObjectSpawn.h"

namespace ferro {

/// Makes an animated model of one part. Its mesh is cached and shown as it is; its skeleton is loaded each time.
class SingleSkinObjectSpawn final : public SkinObjectSpawn {
public:
    using SkinObjectSpawn::SkinObjectSpawn;

private:
    void CreateWithConfig(const VisualPropertyInfo& vpi) override;
    Handle<GameObject> CombineGameObject(Handle<GameObject> root, bool changeElement) override;
    Ref<MeshHolder> LoadMeshAsset(const WWWLoader& mainAssetLoader, const std::string& meshName) override;
    void LoadMesh(const std::string& partName, const Ref<MeshHolder>& holder, const std::string& meshName) override;
    void LoadBoneAsset(const WWWLoader& mainAssetLoader) override;
};

}  // namespace ferro
