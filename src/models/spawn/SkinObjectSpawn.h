#pragma once

#include "models/spawn/MeshHolder.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/render/Material.h"

namespace ferro {

/// One part of a skinned model, from its load until it is combined.
struct PartElement {
    std::string partName;
    Ref<MeshHolder> meshHolder;
    Ref<Material> material;

    /// That of the holder's template. Throws DataError unless it is there and has a mesh.
    const SkinnedMeshRenderer& GetSkinnedMeshRenderer() const;
};

/// What the spawners of animated models share: loading the parts, the skeleton and the animations.
class SkinObjectSpawn : public ObjectSpawn {
public:
    static constexpr std::string_view MainPartName = "body";

    using ObjectSpawn::ObjectSpawn;

    void Destroy() override;

protected:
    enum class AssetType { BoneAsset, MeshAsset, TextureAsset, AnimationAsset };

    /// A bundle that the cache could not stand in for.
    struct Request {
        AssetType type;
        std::string resName;
        std::string partName = {};
    };
    using Requests = std::vector<Request>;

    virtual Ref<MeshHolder> LoadMeshAsset(const WWWLoader& mainAssetLoader, const std::string& meshName);
    /// Makes the skeleton and hands it to LoadBone.
    virtual void LoadBoneAsset(const WWWLoader& mainAssetLoader) = 0;
    virtual void LoadMesh(const std::string& partName, const Ref<MeshHolder>& holder, const std::string& meshName);
    void AbandonLoad() override;

    /// Adds a part, or warns if it lacks a name. These two may run scripts and fail the load.
    void LoadElement(const VisualPropertyInfo::Part& part, Requests& requests);
    /// Adds a part, or replaces that of its name, with whatever it names.
    void CreateElementAsset(const VisualPropertyInfo::Part& part, Requests& requests);
    /// Call it after the skeleton has been asked for.
    void LoadAnimElement(Requests& requests);
    /// Loads the bundles, hands each to its handler in order, and completes the load.
    void LoadRequests(std::string batchName, Requests requests);
    /// Takes the skeleton over, and gives it the animations if they are cached.
    void LoadBone(Handle<GameObject> skeleton);

    std::vector<PartElement> mCurrentConfiguration;
    std::string mBoneName;
    std::string mAnimName;

private:
    using ResValue = ModelResourceManager::ResValue;

    std::shared_ptr<SkinObjectSpawn> Self() { return std::static_pointer_cast<SkinObjectSpawn>(shared_from_this()); }
    PartElement* FindElement(std::string_view partName);
    void LoadMaterial(const std::string& partName, const Ref<Material>& material, const std::string& matName);
    void HandleRequest(const Request& request, const WWWLoader& loader);
    static Routine HandleLoadingComplete(std::shared_ptr<SkinObjectSpawn> self, Handle<WWWLoaderBatch> batch,
                                         Requests requests);

    static Routine LoadAnimAsset(std::shared_ptr<SkinObjectSpawn> self, Handle<WWWLoader> loader);
    /// False for an animation that is not split.
    bool TryLoadBreakUpAnimInfo(WWWLoader& mainAssetLoader);
    /// Loads the split clips that the model must start with, and then completes the load.
    void CreateBreakUpAnimAsset();
    static Routine LoadBreakUpAnimAssetComplete(std::shared_ptr<SkinObjectSpawn> self, Handle<WWWLoaderBatch> batch,
                                                std::vector<std::string> clipNames);
    /// Gives the skeleton the animation's controller, unless it has one.
    void AddAnimClip(Handle<ResValue> animation);
    void AddAnimDependResKey();

    bool mHoldsAnimation = false;  ///< This load has taken its reference in the cache.
};

}  // namespace ferro
