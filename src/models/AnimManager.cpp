/*
 * Plays animations on one model's animator and fires script callbacks once playback reaches their
 * times. Each request passes CheckAnimation, which has the spawn load the clip if need be and
 * finds its length in the controller. A clip that arrives late is started by PlayAnimAfterLoadClip
 * if it is still the current one, and Update gives a missing one another try. The current request
 * and the callback lists are held here and not in the animator, so OnInit can bind another
 * animator without losing them.
 */
#include "models/AnimManager.h"

#include "core/BLog.h"
#include "models/ModelData.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

/// The state that shows no clip.
constexpr std::string_view kEmptyState = "null";

}  // namespace

void AnimManager::OnInit(ModelData& entity) {
    mEntity = entity;
    mAnimation = entity.GetInstance().ObjAnimation();
    // The lengths were read from the previous animator's controller.
    mClipList.clear();
}

// The pointer to the current callback list is cleared together with the map that it points into.
void AnimManager::Reset() {
    // The object may go to the pool, and a replay by its next model leaves the speed as it is.
    if (mAnimation) mAnimation->SetSpeed(1);
    *this = {};
}

bool AnimManager::ChangeAnimation(AnimationData next) {
    if (next.AnimWrapMode == WrapMode::Default) next.AnimWrapMode = WrapMode::ClampForever;
    if (next.AnimationName.empty() || !mEntity || !CheckCanPlayNext(next)) return false;
    PlayAnimationImpl(next);
    mEntity->RemoveAnimFx();
    return true;
}

// Refuses one case: a looping "run" asked for over a looping "run" goes on undisturbed, while
// "run" with any other wrap mode on either side starts again.
bool AnimManager::CheckCanPlayNext(const AnimationData& next) const {
    return mCurAnimData.AnimWrapMode != WrapMode::Loop || next.AnimWrapMode != WrapMode::Loop ||
           mCurAnimData.AnimationName != next.AnimationName;
}

void AnimManager::PlayAnimationImpl(const AnimationData& next) {
    // Runs before the new name is stored, because StartState cross-fades only if CurrentAnimName
    // still names an animation to fade from.
    if (CheckAnimation(next.AnimationName)) StartState(next);
    // Builds a new value before assigning, since Update passes mCurAnimData itself. Fade, layer
    // and start time are not kept, so a clip that arrives late starts directly, on layer 0 and
    // from its beginning.
    mCurAnimData = {next.AnimationName, next.AnimationSpeed, next.AnimWrapMode};
    mStartFrame = Time::GetFrameCount();
}

void AnimManager::StartState(const AnimationData& next) {
    mAnimation->SetSpeed(next.AnimationSpeed);
    if (next.IsCrossFade && !CurrentAnimName().empty()) {
        mAnimation->CrossFade(next.AnimationName, next.FadeTime, next.layer, next.StartTime);
    } else {
        mAnimation->Play(next.AnimationName, next.layer, next.StartTime);
    }
    mStartFrame = Time::GetFrameCount();
    SetCurCallBackList(next.AnimationName);
}

void AnimManager::PlayAnimation(const std::string& animName) {
    // A clip that cannot play now leaves the current animation as it was. The load begun here then
    // leads to playback only if that clip is the current one already, as in RestoreCurAnimation.
    if (!CheckAnimation(animName)) return;
    mCurAnimData.AnimationName = animName;
    mStartFrame = Time::GetFrameCount();
    mAnimation->Play(animName, 0, 0.f);
    SetCurCallBackList(animName);
}

bool AnimManager::CheckAnimation(const std::string& animName) {
    if (animName.empty() || !TryLoadAnimAssetBeforePlay(animName) || !mAnimation) return false;
    return animName == kEmptyState || AddClipToList(animName);
}

bool AnimManager::TryLoadAnimAssetBeforePlay(const std::string& animName) {
    if (!mEntity || !mEntity->mObjectSpawn) return false;

    // The spawn may answer before its call returns. The field is false during the call, becomes
    // true if the answer comes inside it, and is empty otherwise, which marks an answer as late.
    // An inside answer is settled below, where the clip is either found or noted for the next
    // Update.
    mAnsweredInside = false;
    const bool isLoaded =
        mEntity->mObjectSpawn->TryLoadAnimAssetBeforePlay(animName, [model = mEntity](int, const std::string& name) {
            // The load may end after the model is gone.
            if (model) model->mAnimationManager.PlayAnimAfterLoadClip(name);
        });
    const bool answered = std::exchange(mAnsweredInside, std::nullopt).value_or(false);
    if (isLoaded || !answered) return isLoaded;
    if (AddClipToList(animName)) return true;
    mMissingClip = animName;
    return false;
}

void AnimManager::PlayAnimAfterLoadClip(const std::string& animName) {
    // Tests whether the field holds a value at all, not whether that value is true.
    if (mAnsweredInside) {
        mAnsweredInside = true;
    } else if (animName == CurrentAnimName()) {
        // Asking again from here could go on for ever, since a bundle that is open answers at once.
        if (AddClipToList(animName)) return StartState(mCurAnimData);
        mMissingClip = animName;
    }
}

bool AnimManager::AddClipToList(const std::string& animName) {
    if (!mAnimation) return false;
    if (mClipList.contains(animName)) return true;

    // A clip so named only keeps the place of a split clip.
    const Ref<AnimatorController> controller = mAnimation->GetController();
    if (!controller || animName.find("_tmp") != std::string::npos) return false;
    for (const ControllerLayer& layer : controller->GetLayers()) {
        for (const ControllerState& state : layer.states) {
            const Ref<AnimationClip> clip = controller->GetClipOf(state);
            // Compares the clip's name, while playing goes by the state's name, so the two have to
            // agree.
            if (!clip || clip->GetName() != animName) continue;
            mClipList.emplace(animName, clip->GetLength());
            return true;
        }
    }
    return false;
}

float AnimManager::GetAnimateLength(const std::string& animName) {
    if (!CheckAnimation(animName)) return 0;
    const auto found = mClipList.find(animName);
    // The state without a clip can pass CheckAnimation and still have no entry.
    return found == mClipList.end() ? 0 : found->second;
}

float AnimManager::GetCurrentAnimationNormalizedTime() const {
    if (!mAnimation) {
        BLog::LogError("[AnimManager] GetNormalize Failed!");
        return 0;
    }
    const auto state = mAnimation->IsInTransition(0) ? mAnimation->GetNextState(0) : mAnimation->GetCurrentState(0);
    return state ? state->normalizedTime : 0;
}

void AnimManager::PauseAnimation() {
    if (mAnimation) mAnimation->SetSpeed(0);
}

void AnimManager::ResumeAnimation() {
    // Pausing leaves the stored speed alone, so an animation paused at 1.5 goes on at 1.5.
    if (mAnimation) mAnimation->SetSpeed(mCurAnimData.AnimationSpeed);
}

void AnimManager::SetAnimationSpeed(float speed) {
    if (!mAnimation) return;
    mCurAnimData.AnimationSpeed = speed;
    mAnimation->SetSpeed(speed);
}

std::string AnimManager::RegisterAnimCallback(const std::string& animName, LuaFunction callback, AnimCBMode mode,
                                              float time, bool removeOld) {
    const auto [entry, isNew] = mAnimCallBackDic.try_emplace(animName);
    // The new list may be that of the current animation, for which there was nothing to point at
    // until now.
    if (isNew) SetCurCallBackList(CurrentAnimName());
    if (removeOld) entry->second.clear();
    entry->second.push_back({++AnimEventId, time, mode, std::move(callback)});
    // The counter is shared by all managers, so a number is not given out twice: after 41, "run"
    // gets "run#42".
    return fmt::format("{}#{}", animName, AnimEventId);
}

void AnimManager::SetCurCallBackList(std::string_view animName) {
    const auto found = mAnimCallBackDic.find(animName);
    // Entries of a std::map stay where they are when others are added, so the pointer holds until
    // Reset.
    mCurAnimCallBackList = found == mAnimCallBackDic.end() ? nullptr : &*found;
    if (!mCurAnimCallBackList) return;
    for (AnimCBObject& entry : mCurAnimCallBackList->second) entry.have_already_called = false;
}

bool AnimManager::IsPlayingState(std::string_view animName) const {
    // In the frame of the start the animator may still report the state before it, with a time
    // that would fire callbacks too early.
    if (!mAnimation || animName != CurrentAnimName() || mStartFrame == Time::GetFrameCount()) return false;
    const std::optional<AnimatorStateInfo> state = mAnimation->GetCurrentState(0);
    return state && state->name == animName;
}

void AnimManager::Update() {
    // Emptied before the retry, which may fill it again; this limits the retries to one a frame.
    if (!mMissingClip.empty() && std::exchange(mMissingClip, {}) == CurrentAnimName()) PlayAnimationImpl(mCurAnimData);
    if (mCurAnimCallBackList) FireDueCallbacks();
}

void AnimManager::FireDueCallbacks() {
    const auto* const walked = mCurAnimCallBackList;
    auto& [animName, list] = *mCurAnimCallBackList;
    // Callbacks that a script registers during the walk get higher keys and wait for the next
    // Update.
    const int64_t newestKey = AnimEventId;

    for (size_t index = list.size(); index-- > 0;) {
        AnimCBObject& entry = list[index];
        if (entry.have_already_called || entry.key > newestKey) continue;
        if (!IsPlayingState(animName)) return;
        // Written as a negation so that a time that is not a number fires nothing.
        if (!(GetCurrentAnimationNormalizedTime() >= entry.anim_time)) continue;

        entry.have_already_called = true;
        // A copy, because the erase below or a registration by the script can invalidate the
        // entry.
        const LuaFunction callback = entry.lua_callback;
        if (entry.anim_mode != AnimCBMode::AnimCBLoop) list.erase(list.begin() + static_cast<ptrdiff_t>(index));
        callback();
        // The script may have started another animation, emptied the list or destroyed the model.
        if (mCurAnimCallBackList != walked) return;
        // The script may have shortened the list: with index 4 and one entry left, the walk goes
        // on at index 0.
        index = std::min(index, list.size());
    }
}

}  // namespace ferro
