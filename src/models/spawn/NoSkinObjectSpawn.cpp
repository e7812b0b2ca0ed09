/*
 * Builds a model from one mesh, one material and an optional skeleton, out of the cache or from
 * bundles. LoadAsset takes what the cache has and requests the rest in one batch,
 * AssetLoadingComplete fills the gaps, and both ways end in SetTemplateGameObjectDirectly. A null
 * mMeshHolder or mMaterialObj marks an asset that still has to be loaded, so both must be null
 * when a load begins.
 */
#include "models/spawn/NoSkinObjectSpawn.h"

#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {

void NoSkinObjectSpawn::CreateWithConfig(const VisualPropertyInfo& vpi) {
    if (!vpi.CheckIsValidNoSkin()) {
        BLog::LogWarning("Create NoSkinObjectSpawn failed:invalid VisualPropertyInfo");
        return FailLoad();
    }
    mMeshFileName = vpi.parts()[0].meshName;
    mMaterialFileName = vpi.parts()[0].materialName;
    mBoneFileName = vpi.boneName();
    if (mMeshFileName.empty()) {
        BLog::LogWarning("NoSkinObjectSpawn LoadAsset, meshName is null. sceneKey={0}, materialName={1}, type= {2}",
                         mSceneKey, mMaterialFileName, mEntityType);
    }
    if (mMaterialFileName.empty()) {
        BLog::LogWarning("NoSkinObjectSpawn LoadAsset, materialName is null. sceneKey={0}, meshName={1}, type= {2}",
                         mSceneKey, mMeshFileName, mEntityType);
    }
    LoadAsset();
}

void NoSkinObjectSpawn::AbandonLoad() {
    // The base class raises the load number, which silences callbacks under way. The material must
    // go too: LoadAsset does not clear it on a cache miss, and would take an old one for the new
    // load's.
    ObjectSpawn::AbandonLoad();
    mMeshHolder = nullptr;
    mMaterialObj = nullptr;
}

void NoSkinObjectSpawn::LoadAsset() {
    const ModelResourceManager& cache = ModelResourceManager::GetInstance();
    const LoadId load = GetCurrentLoad();
    LoadMesh(cache.TryGetCacheMesh(mMeshFileName));
    if (const Ref<Material> material = cache.TryGetCacheMaterial(mMaterialFileName)) {
        mMaterialObj = material;
        AddDependResKey(ResCacheType::MaterialType, mMaterialFileName);
        CheckMaterialTextureHasInit(mMaterialFileName, material);
        if (!IsCurrent(load)) return;
    }

    std::vector<std::string> paths;
    // AssetLoadingComplete picks the loaders by position, so the order mesh, skeleton, material
    // must be the same in both. With a cached mesh, a named skeleton and an uncached material
    // there are two paths: the skeleton at 0 and the material at 1.
    if (!mMeshHolder) paths.push_back(GetResPath(mMeshFileName));
    if (!mBoneFileName.empty()) paths.push_back(GetResPath(mBoneFileName));
    if (!mMaterialObj) paths.push_back(GetResPath(mMaterialFileName));
    // With both assets cached and no skeleton named, the load ends inside this call.
    if (paths.empty()) return SetTemplateGameObjectDirectly(nullptr);

    LoadBundles("NoSkinObjectSpawn", paths, mRapidCreate, [this](Handle<WWWLoaderBatch> batch) {
        AssetLoadingComplete(batch->dependentLoaderQueue());
        WWWLoaderBatch::Release(batch);
    });
}

void NoSkinObjectSpawn::AssetLoadingComplete(const std::vector<Handle<WWWLoader>>& loaders) {
    ModelResourceManager& cache = ModelResourceManager::GetInstance();
    size_t next = 0;
    if (!mMeshHolder) {
        const Ref<MeshHolder> loaded = loaders.at(next++)->Load<MeshHolder>(MeshHolder::kAssetName);
        cache.SetResCache(loaded, ResCacheType::ObjectType, mMeshFileName, mEntityType);
        LoadMesh(cache.TryGetCacheMesh(mMeshFileName));
    }
    const Handle<WWWLoader> boneLoader = mBoneFileName.empty() ? nullptr : loaders.at(next++);
    // A loader left over after mesh and skeleton is the material's; there is none when the
    // material came from the cache.
    if (next < loaders.size()) {
        const LoadId load = GetCurrentLoad();
        const Ref<Material> material = LoadMaterialAsset(*loaders.back(), mMaterialFileName);
        // The load may have ended inside LoadMaterialAsset, and a material stored now would be
        // left to the next one. The caller releases the batch after this return too.
        if (!IsCurrent(load)) return;
        mMaterialObj = material;
        AddDependResKey(ResCacheType::MaterialType, mMaterialFileName);
    }
    SetTemplateGameObjectDirectly(boneLoader);
}

void NoSkinObjectSpawn::LoadMesh(Ref<Asset> holder) {
    mMeshHolder = Cast<MeshHolder>(holder);
    AddDependResKey(ResCacheType::ObjectType, mMeshFileName);
}

void NoSkinObjectSpawn::AddBoneToGameObject(Handle<GameObject> bone, GameObject& meshObject) const {
    if (!bone) return;
    // The bones are found by name in the loose skeleton, before it is hung below the mesh object.
    // Without a renderer the skeleton is attached all the same.
    if (const auto renderer = meshObject.GetComponentInChildren<SkinnedMeshRenderer>()) {
        renderer->SetBones(mMeshHolder->FindBonesIn(*bone));
    }
    bone->GetTransform().SetParent(meshObject.GetTransform());
    DestroyImmediate(bone->GetComponent<SkinnedMeshRenderer>());
}

void NoSkinObjectSpawn::SetTemplateGameObjectDirectly(Handle<WWWLoader> boneLoader) {
    // Without mesh content, or after Destroy, no object is made, but the load is still reported as
    // complete.
    if (!mAlreadyDestroyed && mMeshHolder && mMeshHolder->GetMeshContent()) {
        const Handle<GameObject> meshObject = mMeshHolder->GetMeshContent()->Instantiate();
        if (boneLoader) AddBoneToGameObject(boneLoader->InstantiateNew(kSkeletonAssetName), *meshObject);
        if (mMaterialObj) {
            meshObject->ForEachComponentInChildren<Renderer>(
                Inactive::Skip, [&](Renderer& renderer) { renderer.SetSharedMaterial(mMaterialObj); });
        }
        SetTemplateGameObject(meshObject);
    }
    // Both are cleared before the report, because that may run the model's handler.
    mMeshHolder = nullptr;
    mMaterialObj = nullptr;
    AllAssetsLoadComplete();
}

}  // namespace ferro
