#pragma once

#include "models/spawn/MeshHolder.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/render/Material.h"

namespace ferro {

/// Makes a model without animations of one mesh and one material, on a skeleton if the description names one.
class NoSkinObjectSpawn final : public ObjectSpawn {
public:
    using ObjectSpawn::ObjectSpawn;

private:
    void CreateWithConfig(const VisualPropertyInfo& vpi) override;
    void AbandonLoad() override;

    void LoadAsset();
    void AssetLoadingComplete(const std::vector<Handle<WWWLoader>>& loaders);
    void LoadMesh(Ref<Asset> holder);
    void AddBoneToGameObject(Handle<GameObject> bone, GameObject& meshObject) const;
    /// `boneLoader` is none for a model without a skeleton.
    void SetTemplateGameObjectDirectly(Handle<WWWLoader> boneLoader);

    std::string mMeshFileName;
    std::string mMaterialFileName;
    std::string mBoneFileName;
    Ref<MeshHolder> mMeshHolder;
    Ref<Material> mMaterialObj;
};

}  // namespace ferro
