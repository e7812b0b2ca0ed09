/*
 * Names the bones that a skinned mesh needs and finds them in another skeleton by name.
 */
#include "models/spawn/MeshHolder.h"

#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(MeshHolder) {
    type.Field<&MeshHolder::BoneContent>("BoneContent").Field<&MeshHolder::MeshContent>("MeshContent");
}

Handle<SkinnedMeshRenderer> MeshHolder::GetSkinnedMeshRenderer() const {
    if (!MeshContent) return {};
    return MeshContent->GetRoot().GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
}

std::vector<std::string> MeshHolder::GetBoneNames() const {
    // The stored list goes first, even when empty; the renderer is asked only if there is none.
    if (BoneContent) return *BoneContent;
    std::vector<std::string> names;
    if (const Handle<SkinnedMeshRenderer> renderer = GetSkinnedMeshRenderer()) {
        // A missing bone still gets an entry, because the mesh refers to bones by position.
        for (const Handle<Transform> bone : renderer->GetBones()) names.push_back(bone ? bone->GetName() : "");
    }
    return names;
}

std::vector<Handle<Transform>> MeshHolder::FindBonesIn(const GameObject& skeleton) const {
    std::unordered_map<std::string_view, Transform*> byName;
    // Where names repeat, the first bone visited wins, and inactive ones are not considered.
    skeleton.ForEachComponentInChildren<Transform>(Inactive::Skip,
                                                   [&](Transform& bone) { byName.try_emplace(bone.GetName(), &bone); });

    std::vector<Handle<Transform>> bones;
    for (const std::string& name : GetBoneNames()) {
        const auto found = byName.find(name);
        // An unknown name falls back to the skeleton's root, so the result keeps the length and
        // order of the names.
        bones.emplace_back(found == byName.end() ? &skeleton.GetTransform() : found->second);
    }
    return bones;
}

}  // namespace ferro
