#include "assets/loaders/AsyncResLoader.h"
#include "assets/model_cache/ModelResourceManager.h"
#include "platform/engine/animation/AnimatorController.h"

namespace ferro {

using ResValue = ModelResourceManager::ResValue;

void ResValue::Reset() {
    obj = nullptr;
    objs.clear();
    DestroyImmediate(std::exchange(boneTemplate, nullptr));
    refCount = 0;
    lastUseTime = extraCacheTime = 0;
    preLoadAnimCompleted = true;
    anim2BundleName.clear();
    loadCompletedAnim.clear();
    referenceFactory.clear();
}

void ResValue::SetAnim2BundleName(ClipBundles bundles) {
    anim2BundleName = std::move(bundles);
    for (const auto& [animName, bundleName] : anim2BundleName) {
        if (bundleName.empty()) loadCompletedAnim.insert(animName);
    }
}

std::string ResValue::GetBundleOf(std::string_view animName) const {
    const auto found = anim2BundleName.find(animName);
    return found == anim2BundleName.end() ? "" : found->second;
}

bool ResValue::GetOneAnimationLoadCompleted(std::string_view animName) const {
    return anim2BundleName.empty() || loadCompletedAnim.contains(animName);
}

void ResValue::AddReferenceFac(SplitAnimationUser& factory) {
    if (std::ranges::count(referenceFactory, Handle(factory)) == 0) referenceFactory.emplace_back(factory);
    factory.SetDependAnimation(this);
}

void ResValue::RemoveReferenceFac(SplitAnimationUser& factory) {
    std::erase(referenceFactory, Handle(factory));
}

bool ResValue::TryLoadAnimAssetBeforePlay(std::string_view animName, int entityId,
                                          PlayAnimAfterLoad playAnimAfterLoad) {
    if (GetAnimationLoadCompleted() || GetOneAnimationLoadCompleted(animName)) return true;
    const std::string bundleName = GetBundleOf(animName);
    if (bundleName.empty()) return false;

    const auto onLoaded = [self = Handle(this), name = std::string(animName), bundleName, entityId,
                           playAnimAfterLoad](const Ref<AnimationClip>& clip) {
        if (!self) return;
        if (!self->HandleLoadClipComplete(clip, name)) {
            BLog::LogWarningOrError("Split animation need download, check it. bundleName = {0}, animationName = {1}",
                                    bundleName, name);
        }
        if (playAnimAfterLoad) playAnimAfterLoad(entityId, name);
    };
    AsyncResLoader::LoadAnimationClipFromBundleAction(animName, bundleName, onLoaded);
    return false;
}

bool ResValue::HandleLoadClipComplete(const Ref<AnimationClip>& clip, std::string_view animName) {
    if (GetOneAnimationLoadCompleted(animName)) return true;
    if (!clip) return false;

    bool success = true;
    for (const Handle<SplitAnimationUser> factory : referenceFactory) {
        if (factory && !factory->AddAnimClipToAllGameObject(clip)) success = false;
    }
    if (!success) {
        BLog::LogWarningOrError("HandleLoadClipComplete add clip failed. animName = {0}, success = {1}", animName,
                                success);
        return true;
    }
    // Models with changed parts, and those still to come, belong to none of these factories.
    if (const Ref<OverrideController> shared = Cast<OverrideController>(obj)) {
        shared->SetOverride(clip->GetName() + "_tmp", clip);
    }
    loadCompletedAnim.emplace(animName);
    objs.emplace_back(clip);
    return true;
}

}  // namespace ferro
