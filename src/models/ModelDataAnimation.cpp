/*
 * Starts a model's animations and answers questions about them, leaving the playing to its
 * AnimManager. SetAnimation goes through SetAnimation2, which packs its arguments into the one
 * request that ChangeAnimation takes. StartFirstAnimation chooses an opening animation and sends
 * it down the same path. The questions have fixed answers for a model that lacks a real object or
 * a spawner.
 */
#include "models/ModelData.h"
#include "models/spawn/ObjectSpawn.h"

namespace ferro {
namespace {

constexpr const char* kIdleAnimation = "stat";

}  // namespace

bool ModelData::SetAnimation(std::string animName, WrapMode wrapMode, EAnimCrossFadeType type, float startTime,
                             std::optional<int> layer) {
    return SetAnimation2(std::move(animName), wrapMode, type, startTime, CommonConst::CommonModelAnimationFadeTime,
                         layer);
}

bool ModelData::SetAnimation2(std::string animName, WrapMode wrapMode, EAnimCrossFadeType type, float startTime,
                              float fadeTime, std::optional<int> layer) {
    // Default cross-fades just as True does, and a request without a layer goes to layer 0.
    return mAnimationManager.ChangeAnimation({
        .AnimationName = std::move(animName),
        .AnimWrapMode = wrapMode,
        .IsCrossFade = type == EAnimCrossFadeType::True || type == EAnimCrossFadeType::Default,
        .StartTime = startTime,
        .FadeTime = fadeTime,
        .layer = layer.value_or(0),
    });
}

// A born animation plays once, and its name is taken out so that a later call does not repeat it.
// When CheckAnimation refuses the name, it stays for that later call. The idle loop is only for a
// model that still has no current animation after the restore.
void ModelData::StartFirstAnimation() {
    if (mAnimationManager.CheckAnimation(mBornAnimName))
        SetAnimation(std::exchange(mBornAnimName, {}), WrapMode::Once, EAnimCrossFadeType::False, 0);
    mAnimationManager.RestoreCurAnimation();
    if (GetCurrentAnimationName().empty() && mAnimationManager.CheckAnimation(kIdleAnimation))
        SetAnimation(kIdleAnimation, WrapMode::Loop, EAnimCrossFadeType::False, 0);
}

float ModelData::GetAnimateLength(const std::string& animName) {
    return IsInstanceObjValid() ? mAnimationManager.GetAnimateLength(animName) : 0;
}

// Without a spawner there is nothing to wait for, so the answer is true.
bool ModelData::GetAllAnimationLoadCompleted() const {
    return !mObjectSpawn || mObjectSpawn->GetAllAnimationLoadCompleted();
}

std::optional<std::string> ModelData::RegisterAnimCallback(const std::string& animName, LuaFunction callback,
                                                           AnimCBMode mode, float time,
                                                           std::optional<bool> removeOldEvent) {
    if (!IsInstanceObjValid()) {
        BLog::LogWarning("RegisterAnimCallback: Invalid InstanceObj, sceneKey = {0}, {1}", mSceneKey, GetVisualInfo());
        return std::nullopt;
    }
    if (animName.empty() || !callback) return std::nullopt;
    return mAnimationManager.RegisterAnimCallback(animName, std::move(callback), mode, time,
                                                  removeOldEvent.value_or(false));
}

}  // namespace ferro
