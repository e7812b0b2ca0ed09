/*
 * Gathers a model's mesh, material, bone and animation names and turns them into the keys under
 * which models share a template. Part names are lowered on entry and FindPart compares them as
 * they stand, so it has to be given a lower-case name. The multi-skin key is kept after the first
 * call, and neither the setters nor a merge clears it.
 */
#include "models/VisualPropertyInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/HashUtil.h"
#include "platform/engine/base/Text.h"

namespace ferro {

void VisualPropertyInfo::addPartElement(std::string_view partName, std::string meshName, std::string materialName) {
    mParts.push_back({ToLower(partName), std::move(meshName), std::move(materialName)});
}

void VisualPropertyInfo::setBoneAndAnim(std::string boneName, std::string animName) {
    mBoneName = std::move(boneName);
    mAnimName = std::move(animName);
}

bool VisualPropertyInfo::CheckIsValidChangeElementVPI() const {
    return std::ranges::any_of(mParts,
                               [](const Part& part) { return !part.meshName.empty() || !part.materialName.empty(); });
}

std::string VisualPropertyInfo::GetSingleSkinTemplateKey() const {
    // Mesh "body" with material "skin" gives "body_skin"; without parts the key is empty.
    return mParts.empty() ? "" : fmt::format("{}_{}", mParts[0].meshName, mParts[0].materialName);
}

std::string VisualPropertyInfo::GetMultiSkinTemplateKey() const {
    if (!mTemplateKey.empty()) return mTemplateKey;

    std::vector<std::string_view> names;
    for (const Part& part : mParts) names.push_back(part.partName);
    std::ranges::sort(names);

    int32_t hash = HashUtil::InitHashValue();
    // The part names only settle the order. What is hashed are the mesh and material names and
    // then the animation, while the bone name stands in the key itself.
    for (const std::string_view name : names) {
        const Part& part = *FindPart(name);
        HashUtil::HashCode(hash, part.meshName);
        HashUtil::HashCode(hash, part.materialName);
    }
    HashUtil::HashCode(hash, mAnimName);
    return mTemplateKey = fmt::format("{}_{}", mBoneName, hash);
}

std::string VisualPropertyInfo::GetInfo() const {
    if (!mBoneName.empty()) return "BoneName = " + mBoneName;
    if (!mParts.empty()) return "MeshName = " + mParts[0].meshName;
    return mPrefabName.empty() ? "NullVisualInfo" : "PrefabName = " + mPrefabName;
}

void VisualPropertyInfo::MergeVisualInfo(VisualPropertyInfo& newInfo, const VisualPropertyInfo& oldInfo) {
    // Skeleton and animation move as a pair: an info with a bone name of its own keeps its
    // animation name, even an empty one.
    if (newInfo.mBoneName.empty() && !oldInfo.mBoneName.empty()) {
        newInfo.setBoneAndAnim(oldInfo.mBoneName, oldInfo.mAnimName);
    }
    for (const Part& part : oldInfo.mParts) {
        if (!newInfo.FindPart(part.partName)) newInfo.mParts.push_back(part);
    }
}

const VisualPropertyInfo::Part* VisualPropertyInfo::FindPart(std::string_view partName) const {
    const auto found = std::ranges::find(mParts, partName, &Part::partName);
    return found == mParts.end() ? nullptr : &*found;
}

}  // namespace ferro
