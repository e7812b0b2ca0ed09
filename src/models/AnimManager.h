#pragma once

#include <map>
#include <optional>

#include "platform/binding/LuaValue.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/base/Text.h"

namespace ferro {

class Animator;
class ModelData;

/// True and Default both cross-fade.
enum class EAnimCrossFadeType { False = 0, True = 1, Default = 2 };

/// A loop callback is armed anew at each start of its animation; the others fire once and are gone.
enum class AnimCBMode { AnimCBNone = 0, AnimCBOnce = 1, AnimCBLoop = 2 };

/// A request to play a state.
struct AnimationData {
    std::string AnimationName;
    float AnimationSpeed = 1;
    /// Only keeps a looping animation from being restarted. Whether a clip loops is up to the clip.
    WrapMode AnimWrapMode = WrapMode::Default;
    bool IsCrossFade = false;
    float StartTime = 0;  ///< Normalized for a direct start, in seconds for a cross-fade.
    float FadeTime = 0;
    int layer = 0;
};

/// Drives the animator of one model, asks for split clips that are not loaded yet, and calls the scripts at chosen
/// moments of an animation. The current animation and the callbacks outlast a change of the model's object.
class AnimManager {
public:
    /// The number in the latest callback key.
    static inline int64_t AnimEventId = 0;

    /// Binds to the object that the model shows now.
    void OnInit(ModelData& entity);
    /// Unbinds, and drops the callbacks uncalled.
    void Reset();
    /// Once a frame. Scripts run inside.
    void Update();

    /// False without a name or a model, and for a loop that is playing already. A clip that is missing still becomes
    /// the current animation, and starts if it arrives.
    bool ChangeAnimation(AnimationData next);
    /// Starts the state from its beginning, at the speed that the animator has.
    void PlayAnimation(const std::string& animName);
    void RestoreCurAnimation() { PlayAnimation(mCurAnimData.AnimationName); }
    /// Whether it can play now. This starts the load of a split clip.
    bool CheckAnimation(const std::string& animName);

    /// Empty for none.
    const std::string& CurrentAnimName() const { return mCurAnimData.AnimationName; }
    /// Counts whole passes. During a fade, that of the state being faded into.
    float GetCurrentAnimationNormalizedTime() const;
    /// In seconds; 0 for a clip that cannot play now.
    float GetAnimateLength(const std::string& animName);

    void PauseAnimation();
    void ResumeAnimation();
    void SetAnimationSpeed(float speed);

    /// Answers the callback's key. Of callbacks that are due together, the later one fires first.
    std::string RegisterAnimCallback(const std::string& animName, LuaFunction callback, AnimCBMode mode, float time,
                                     bool removeOld);

private:
    struct AnimCBObject {
        int64_t key;
        float anim_time;
        AnimCBMode anim_mode;
        LuaFunction lua_callback;
        bool have_already_called = false;
    };
    using CallBackList = std::vector<AnimCBObject>;
    using CallBackDic = std::map<std::string, CallBackList, std::less<>>;

    bool CheckCanPlayNext(const AnimationData& next) const;
    void PlayAnimationImpl(const AnimationData& next);
    void StartState(const AnimationData& next);
    bool TryLoadAnimAssetBeforePlay(const std::string& animName);
    void PlayAnimAfterLoadClip(const std::string& animName);
    /// Whether the list has the clip afterwards.
    bool AddClipToList(const std::string& animName);
    void SetCurCallBackList(std::string_view animName);
    bool IsPlayingState(std::string_view animName) const;
    void FireDueCallbacks();

    Handle<ModelData> mEntity;
    Handle<Animator> mAnimation;
    AnimationData mCurAnimData;  ///< Only its name, speed and wrap mode are set.
    int mStartFrame = -1;
    CallBackDic mAnimCallBackDic;
    CallBackDic::value_type* mCurAnimCallBackList = nullptr;
    TextMap<float> mClipList;  ///< The lengths of the clips that have been asked for.

    /// While a clip is being asked for: whether its load has ended inside that call.
    std::optional<bool> mAnsweredInside;
    /// A clip whose load has ended without it. The next Update asks again if it is the current one.
    std::string mMissingClip;
};

}  // namespace ferro
