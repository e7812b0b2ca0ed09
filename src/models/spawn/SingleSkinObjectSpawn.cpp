/*
 * Builds an animated model from one mesh, one material and a skeleton. CreateWithConfig takes from
 * the cache what it can and requests the rest; the base class loads the bundles and passes mesh
 * and skeleton through the overrides here. CombineGameObject then puts the collected part on the
 * skeleton's root. The part list links the two stages: loading fills it, and combining reads and
 * clears it.
 */
#include "models/spawn/SingleSkinObjectSpawn.h"

#include "platform/engine/base/Json.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {

void SingleSkinObjectSpawn::CreateWithConfig(const VisualPropertyInfo& vpi) {
    if (!vpi.CheckIsValidSingleSkin()) {
        BLog::LogWarning("Create SingleSkinObjectSpawn failed:invalid VisualPropertyInfo");
        return FailLoad();
    }
    mBoneName = vpi.boneName();
    mAnimName = vpi.animName();

    const LoadId load = GetCurrentLoad();
    Requests requests;
    LoadElement({std::string(MainPartName), vpi.parts()[0].meshName, vpi.parts()[0].materialName}, requests);
    // LoadElement may have failed this load, and requests must not be added for one that is over.
    if (!IsCurrent(load)) return;
    // The skeleton goes before the animation because requests are handled in order and AddAnimClip
    // needs the skeleton's object.
    requests.push_back({AssetType::BoneAsset, mBoneName});
    LoadAnimElement(requests);
    LoadRequests("SingleSkinObjectSpawn", std::move(requests));
}

Ref<MeshHolder> SingleSkinObjectSpawn::LoadMeshAsset(const WWWLoader& mainAssetLoader, const std::string& meshName) {
    const Ref<MeshHolder> holder = SkinObjectSpawn::LoadMeshAsset(mainAssetLoader, meshName);
    // Cached before LoadMesh runs, which then names this entry as one the model depends on.
    ModelResourceManager::GetInstance().SetResCache(holder, ResCacheType::ObjectType, meshName, mEntityType);
    return holder;
}

void SingleSkinObjectSpawn::LoadMesh(const std::string& partName, const Ref<MeshHolder>& holder,
                                     const std::string& meshName) {
    SkinObjectSpawn::LoadMesh(partName, holder, meshName);
    AddDependResKey(ResCacheType::ObjectType, meshName);
}

void SingleSkinObjectSpawn::LoadBoneAsset(const WWWLoader& mainAssetLoader) {
    const Ref<Template> skeleton = mainAssetLoader.Load<Template>(kSkeletonAssetName);
    if (!skeleton) BLog::LogWarning("SingleSkinObjectSpawn's characterBase is null, boneName={0}", mBoneName);
    LoadBone(skeleton ? skeleton->Instantiate() : GameObject::Create());
}

Handle<GameObject> SingleSkinObjectSpawn::CombineGameObject(Handle<GameObject> root, bool) {
    if (!root) return {};
    try {
        if (mCurrentConfiguration.empty()) throw DataError("the model has no part");
        const PartElement& part = mCurrentConfiguration.front();
        // Throws for a part without a mesh while the root is still untouched.
        const SkinnedMeshRenderer& source = part.GetSkinnedMeshRenderer();

        const Handle<SkinnedMeshRenderer> renderer = root->GetOrAddComponent<SkinnedMeshRenderer>();
        if (auto bones = part.meshHolder->FindBonesIn(*root); !bones.empty()) renderer->SetBones(std::move(bones));
        // The mesh stays readable: a model of several parts may take it from the cache to combine it.
        renderer->SetMesh(source.GetMesh());
        renderer->SetSharedMaterials(source.GetSharedMaterials());
        // Must follow the source's materials, which would otherwise overwrite the part's own.
        renderer->SetSharedMaterial(part.material);
        mCurrentConfiguration.clear();
        return root;
    } catch (const std::exception& failure) {
        BLog::LogWarningOrError("Cannot build the model {0}: {1}", mTemplateKey, failure.what());
        return {};
    }
}

}  // namespace ferro
