// Parts and skeleton. The animations are in SkinObjectSpawnAnimations.cpp.
#include "models/spawn/SkinObjectSpawn.h"

#include "core/ClientRoot.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {

const SkinnedMeshRenderer& PartElement::GetSkinnedMeshRenderer() const {
    if (!meshHolder) BLog::LogWarning("GetSkinnedMeshRenderer null");
    const Handle<SkinnedMeshRenderer> renderer = meshHolder ? meshHolder->GetSkinnedMeshRenderer() : nullptr;
    if (!renderer || !renderer->GetMesh()) throw DataError(fmt::format("the part '{}' has no skinned mesh", partName));
    return *renderer;
}

void SkinObjectSpawn::Destroy() {
    ObjectSpawn::Destroy();
    mCurrentConfiguration.clear();
}

void SkinObjectSpawn::AbandonLoad() {
    ObjectSpawn::AbandonLoad();
    mCurrentConfiguration.clear();
    // The flag belongs to one load; cleared, it lets the next load take its own reference to the
    // animation.
    mHoldsAnimation = false;
}

// The pointer leads into the vector, so it is good only until a part is added or the list is
// cleared. The callers therefore look the part up anew each time.
PartElement* SkinObjectSpawn::FindElement(std::string_view partName) {
    const auto found = std::ranges::find(mCurrentConfiguration, partName, &PartElement::partName);
    return found == mCurrentConfiguration.end() ? nullptr : &*found;
}

void SkinObjectSpawn::LoadElement(const VisualPropertyInfo::Part& part, Requests& requests) {
    if (part.meshName.empty() || part.materialName.empty()) {
        return BLog::LogWarning(
            "SkinObjectSpawn Create element failed, mesh or material name is null. meshName={0}, materialName={1}, "
            "part={2}, boneName={3}",
            part.meshName, part.materialName, part.partName, mBoneName);
    }
    CreateElementAsset(part, requests);
}

// Mesh and material are settled separately. With a cached mesh and a material that is not cached,
// the mesh is entered at once and one request is added. An empty name leaves that half of an
// existing part as it was, which is how one of the two can be replaced alone.
void SkinObjectSpawn::CreateElementAsset(const VisualPropertyInfo::Part& part, Requests& requests) {
    if (mAlreadyDestroyed) return;
    if (!FindElement(part.partName)) mCurrentConfiguration.push_back({.partName = part.partName});

    const ModelResourceManager& cache = ModelResourceManager::GetInstance();
    if (const Ref<MeshHolder> holder = Cast<MeshHolder>(cache.TryGetCacheMesh(part.meshName))) {
        LoadMesh(part.partName, holder, part.meshName);
    } else if (!part.meshName.empty()) {
        requests.push_back({AssetType::MeshAsset, part.meshName, part.partName});
    }
    if (const Ref<Material> material = cache.TryGetCacheMaterial(part.materialName)) {
        LoadMaterial(part.partName, material, part.materialName);
        CheckMaterialTextureHasInit(part.materialName, material);
    } else if (!part.materialName.empty()) {
        // Despite its type's name, this request brings the material's bundle; HandleRequest passes
        // it to LoadMaterialAsset, which sees to the textures.
        requests.push_back({AssetType::TextureAsset, part.materialName, part.partName});
    }
}

Ref<MeshHolder> SkinObjectSpawn::LoadMeshAsset(const WWWLoader& mainAssetLoader, const std::string& meshName) {
    // Asked again although the request was made for want of a cached mesh: another model may have
    // cached it while the bundle was loading.
    const Ref<MeshHolder> cached = Cast<MeshHolder>(ModelResourceManager::GetInstance().TryGetCacheMesh(meshName));
    return cached ? cached : mainAssetLoader.Load<MeshHolder>(MeshHolder::kAssetName);
}

// Takes no reference in the cache. A spawner that shows the cached mesh itself has to add one in
// its override, as the single-part one does.
void SkinObjectSpawn::LoadMesh(const std::string& partName, const Ref<MeshHolder>& holder, const std::string&) {
    if (PartElement* element = FindElement(partName)) element->meshHolder = holder;
}

void SkinObjectSpawn::LoadMaterial(const std::string& partName, const Ref<Material>& material,
                                   const std::string& matName) {
    PartElement* element = FindElement(partName);
    // A part that is gone or a material that failed to load adds no reference, so none has to be
    // given back.
    if (!element || !material) return;
    element->material = material;
    AddDependResKey(ResCacheType::MaterialType, matName);
}

void SkinObjectSpawn::LoadBone(Handle<GameObject> skeleton) {
    // Nobody would own the skeleton of a destroyed spawner, so it is destroyed here.
    if (mAlreadyDestroyed) return ferro::Destroy(skeleton);
    if (!SetTemplateGameObject(skeleton)) skeleton->SetName(fmt::format("{}_{}", mBoneName, mSceneKey));
    // An animation that is cached by now is attached here; one that is not follows through its own
    // request, after the skeleton's.
    if (const Handle<ResValue> cached = ModelResourceManager::GetInstance().TryGetCacheAnim(mAnimName)) {
        AddAnimClip(cached);
    }
}

void SkinObjectSpawn::LoadRequests(std::string batchName, Requests requests) {
    // With everything cached there is no batch to wait for, and the load completes within this
    // call.
    if (requests.empty()) return AllAssetsLoadComplete();
    std::vector<std::string> paths;
    // One path for each request in the same order, since the handler matches requests and loaders
    // by index.
    for (const Request& request : requests) paths.push_back(GetResPath(request.resName));
    LoadBundles(std::move(batchName), paths, mRapidCreate && !IsChangingElement(),
                [this, requests = std::move(requests)](Handle<WWWLoaderBatch> batch) {
                    ClientRoot::StartCoroutineFunc(HandleLoadingComplete(Self(), batch, requests));
                });
}

void SkinObjectSpawn::HandleRequest(const Request& request, const WWWLoader& loader) {
    if (request.type == AssetType::BoneAsset) {
        LoadBoneAsset(loader);
    } else if (request.type == AssetType::MeshAsset) {
        LoadMesh(request.partName, LoadMeshAsset(loader, request.resName), request.resName);
    } else {
        // Loading a material may end this load, and the part list may then belong to another one.
        // The number taken beforehand keeps the material out of that list.
        const LoadId load = GetCurrentLoad();
        const Ref<Material> material = LoadMaterialAsset(loader, request.resName);
        if (IsCurrent(load)) LoadMaterial(request.partName, material, request.resName);
    }
}

// Runs as a coroutine because an animation may take several frames. It holds the spawner through a
// shared pointer and its arguments by value, so they last across each wait. When the load is no
// longer current, the loop stops, the batch is still released, and completion is left out.
Routine SkinObjectSpawn::HandleLoadingComplete(std::shared_ptr<SkinObjectSpawn> self, Handle<WWWLoaderBatch> batch,
                                               Requests requests) {
    const LoadId load = self->GetCurrentLoad();
    for (size_t i = 0; i < requests.size() && self->IsCurrent(load); ++i) {
        const Handle<WWWLoader> loader = batch->dependentLoaderQueue()[i];
        if (requests[i].type != AssetType::AnimationAsset) {
            self->HandleRequest(requests[i], *loader);
        } else if (!self->TryLoadBreakUpAnimInfo(*loader)) {
            co_await LoadAnimAsset(self, loader);
        }
    }
    WWWLoaderBatch::Release(batch);
    // Completes the load for models without split clips too: CreateBreakUpAnimAsset finds nothing
    // to fetch and goes straight to completion.
    if (self->IsCurrent(load)) self->CreateBreakUpAnimAsset();
}

}  // namespace ferro
