/*
 * Gathers the parts, skeleton and animation of a model and merges the parts into one mesh on the
 * skeleton's renderer. CreateWithConfig and ChangeElement both collect requests, leaving out a
 * skeleton that the cache has, and pass them to LoadRequests. CombineGameObject then sorts the
 * parts in mCurrentConfiguration by material, joins their meshes and dresses the renderer. The
 * order of the groups ties sub-meshes, materials and bones together, so the helpers must walk them
 * alike.
 */
#include "models/spawn/MultiSkinObjectSpawn.h"

#include "platform/engine/base/Json.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture.h"

namespace ferro {
namespace {

constexpr size_t kMaxMaterials = 10;
/// One for each sub-mesh of a part, and one for each group that has several to merge.
constexpr size_t kMaxCombineSlots = 20;

/// The parts that one material draws.
struct MaterialGroup {
    Ref<Material> material;
    std::vector<Mesh::Piece> pieces = {};
    std::vector<Handle<Transform>> bones = {};
};

// Materials count as one when they are the same object, or when name, shader name and main texture
// agree. Other properties are not compared: parts that differ in those alone share the first
// part's material. Two nulls are equal by the first test.
bool IsMaterialEqual(const Ref<Material>& lhs, const Ref<Material>& rhs) {
    if (lhs == rhs) return true;
    if (!lhs || !rhs) return false;
    const auto shaderName = [](const Material& m) { return m.GetShader() ? m.GetShader()->GetName() : ""; };
    return lhs->GetName() == rhs->GetName() && shaderName(*lhs) == shaderName(*rhs) &&
           lhs->GetMainTexture() == rhs->GetMainTexture();
}

void AddToGroup(MaterialGroup& group, const PartElement& part, const GameObject& root) {
    const Ref<Mesh>& mesh = part.GetSkinnedMeshRenderer().GetMesh();
    if (mesh->GetSubMeshCount() == 0) return;
    for (int subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh) group.pieces.push_back({mesh, subMesh});

    // The combined mesh numbers the next part's bones from the end of this one's bind poses.
    std::vector<Handle<Transform>> bones = part.meshHolder->FindBonesIn(root);
    // The list must be exactly as long as the bind poses, or the bones of later parts would shift.
    // With 30 bind poses and 28 names the last two become the root's transform; with 32 names two
    // are cut off.
    bones.resize(mesh->GetData().bindPoses.size(), root.GetTransform());
    group.bones.insert(group.bones.end(), bones.begin(), bones.end());
}

std::vector<MaterialGroup> GroupByMaterial(const std::vector<PartElement>& parts, const GameObject& root) {
    std::vector<MaterialGroup> groups;
    for (const PartElement& part : parts) {
        const auto found = std::ranges::find_if(
            groups, [&](const MaterialGroup& group) { return IsMaterialEqual(group.material, part.material); });
        // Groups stand in the order in which their materials first appear. The reference must not
        // outlive this call, since a later emplace_back may move the groups.
        AddToGroup(found != groups.end() ? *found : groups.emplace_back(MaterialGroup{part.material}), part, root);
    }

    size_t slots = 0;
    // A group of several pieces needs one more slot for its merged mesh. Groups of 3, 1 and 2
    // pieces make 4 + 1 + 3 = 8 slots.
    for (const MaterialGroup& group : groups) slots += group.pieces.size() + (group.pieces.size() > 1 ? 1 : 0);
    if (groups.empty()) throw DataError("it has no parts");
    if (groups.size() > kMaxMaterials) throw DataError(fmt::format("it has more than {} materials", kMaxMaterials));
    if (slots > kMaxCombineSlots) throw DataError("its parts have too many sub-meshes");
    return groups;
}

/// A sub-mesh for each group. Always a new mesh, since the one on the skeleton is shared with its other users.
Ref<Mesh> Combine(const std::vector<MaterialGroup>& groups) {
    std::vector<Mesh::Piece> merged;
    for (const MaterialGroup& group : groups) {
        // A lone piece goes straight into the final mesh, while several are first merged into one.
        // A group without pieces also takes the second branch and adds its entry, which keeps the
        // entries in step with the materials.
        if (group.pieces.size() == 1) {
            merged.push_back(group.pieces.front());
        } else {
            merged.emplace_back(Mesh::Piece{MakeAsset<Mesh>()}).mesh->Combine(group.pieces, Mesh::SubMeshes::Merge);
        }
    }
    const Ref<Mesh> combined = MakeAsset<Mesh>();
    combined->Combine(merged, Mesh::SubMeshes::KeepApart);
    combined->MakeUnreadable();
    return combined;
}

// Bones and materials are gathered in the group order that Combine uses, so that material i
// belongs to sub-mesh i. With `keepOwnBones` the renderer's present bones stay and the gathered
// ones are dropped.
void Show(SkinnedMeshRenderer& renderer, const std::vector<MaterialGroup>& groups, bool keepOwnBones) {
    std::vector<Handle<Transform>> bones;
    std::vector<Ref<Material>> materials;
    for (const MaterialGroup& group : groups) {
        bones.insert(bones.end(), group.bones.begin(), group.bones.end());
        materials.push_back(group.material);
    }
    // Combine runs to its end before the renderer is changed, so an exception in it leaves the old
    // mesh, materials and bones in place.
    renderer.SetMesh(Combine(groups));
    renderer.SetSharedMaterials(std::move(materials));
    if (!keepOwnBones) renderer.SetBones(std::move(bones));
}

bool IsBodyWithoutBones(const PartElement& part) {
    return part.partName == SkinObjectSpawn::MainPartName && part.meshHolder->GetBoneNames().empty();
}

}  // namespace

void MultiSkinObjectSpawn::CreateWithConfig(const VisualPropertyInfo& vpi) {
    if (!vpi.CheckIsValidMultiSkin()) {
        BLog::LogWarning("Create MultiSkinObjectSpawn failed :invalid VisualPropertyInfo");
        return FailLoad();
    }
    mBoneName = vpi.boneName();
    mAnimName = vpi.animName();

    const LoadId load = GetCurrentLoad();
    Requests requests;
    for (const VisualPropertyInfo::Part& part : vpi.parts()) {
        LoadElement(part, requests);
        // Loading a part can end this load, and the requests gathered so far are then dropped with
        // it.
        if (!IsCurrent(load)) return;
    }
    LoadBoneElement(requests);
    LoadRequests("MultiSkinObjectSpawn", std::move(requests));
}

void MultiSkinObjectSpawn::ChangeElement(const VisualPropertyInfo& vpi) {
    const std::shared_ptr<ObjectSpawn> self = shared_from_this();  // The change's callback may destroy the model.
    // A copy, so that a script can put the same description on several models.
    const auto merged = std::make_shared<VisualPropertyInfo>(vpi);
    VisualPropertyInfo::MergeVisualInfo(*merged, *GetVisualInfo());
    if (merged->animName().empty()) merged->setBoneAndAnim(merged->boneName(), GetVisualInfo()->animName());
    // The next change is compared with all that the model shows, and not with this change alone.
    merged->ForgetTemplateKey();
    // This raises the load number, so GetCurrentLoad must come after it. A number read earlier
    // would be stale, and the loop below would stop at its first check.
    BeginChange(merged);
    mBoneName = merged->boneName();
    mAnimName = merged->animName();

    const LoadId load = GetCurrentLoad();
    Requests requests;
    LoadBoneElement(requests);
    for (const VisualPropertyInfo::Part& part : merged->parts()) {
        // A part without names is taken off.
        if (!part.meshName.empty() || !part.materialName.empty()) CreateElementAsset(part, requests);
        if (!IsCurrent(load)) return;
    }
    LoadRequests("ChangeElementSpawn", std::move(requests));
}

void MultiSkinObjectSpawn::LoadBoneElement(Requests& requests) {
    if (!TryLoadCachedBone()) requests.push_back({AssetType::BoneAsset, mBoneName});
    LoadAnimElement(requests);
}

bool MultiSkinObjectSpawn::TryLoadCachedBone() {
    const Handle<GameObject> skeleton = ModelResourceManager::GetInstance().TryGetCacheBone(mBoneName);
    if (!skeleton) return false;
    LoadBone(skeleton);
    AddDependResKey(ResCacheType::GameObjectType, mBoneName);
    return true;
}

void MultiSkinObjectSpawn::LoadBoneAsset(const WWWLoader& mainAssetLoader) {
    // The skeleton goes into the cache first and is then fetched from there, so that it is set up
    // and counted like one that was cached before. If the cache still has none, an empty object
    // takes its place and no reference is recorded.
    ModelResourceManager::GetInstance().SetResCache(mainAssetLoader.Load<Template>(kSkeletonAssetName),
                                                    ResCacheType::GameObjectType, mBoneName, mEntityType);
    if (TryLoadCachedBone()) return;
    BLog::LogWarning("MultiSkinObjectSpawn's bone is null, boneName={0}", mBoneName);
    LoadBone(GameObject::Create());
}

Handle<GameObject> MultiSkinObjectSpawn::CombineGameObject(Handle<GameObject> root, bool changeElement) {
    if (!root) return {};
    try {
        // The limits are checked here, before the renderer is touched. A root without a renderer
        // is returned undressed, but its parts must pass the same checks.
        const std::vector<MaterialGroup> groups = GroupByMaterial(mCurrentConfiguration, *root);
        if (const Handle<SkinnedMeshRenderer> renderer = root->GetComponent<SkinnedMeshRenderer>()) {
            Show(*renderer, groups, std::ranges::any_of(mCurrentConfiguration, IsBodyWithoutBones));
            renderer->GetMesh()->SetName(root->GetName() +
                                         std::string(changeElement ? ChangeElemetMeshName : NewMeshName));
        }
        mCurrentConfiguration.clear();
        return root;
    } catch (const std::exception& failure) {
        BLog::LogError("Cannot combine the model {0}: {1}", root->GetName(), failure.what());
        return {};
    }
}

}  // namespace ferro
