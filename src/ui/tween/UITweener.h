#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/AnimationCurve.h"
#include "platform/engine/scene/Behaviour.h"
#include "ui/toolkit/EventDelegate.h"
#include "ui/tween/Tween.h"

namespace ferro {

/// Base of all tweens. A tween runs while it is enabled; one central pass, UpdateTweener, steps them all.
///
/// A class that overrides one of the engine's callbacks calls that of its base.
class UITweener : public FerroBehaviour {
    FERRO_OBJECT(UITweener, FerroBehaviour);

public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    using OnFinishedCallBack = std::function<void(bool forward)>;

    /// The tween whose `onFinished` list is running.
    static inline Handle<UITweener> current;

    /// Steps every enabled tween. Only the first call in a frame does anything.
    static void UpdateTweener();
    /// What it keeps for the process, in `Immortal<std::shared_ptr<UITweener::Kept>>()`. Where that is emptied, the
    /// next use starts with no tween and no frame stepped.
    struct Kept;

    /// Starts the object's first `T` of group 0, or a new one, from its beginning: once, forwards, with the straight
    /// curve. Its method, delay and callbacks stay. None for a missing object.
    template <class T>
    static Handle<T> Begin(Handle<GameObject> object, float duration) {
        return Cast<T>(BeginOfType(T::StaticType(), object, duration));
    }

    TweenType method = TweenType::None;
    Style style = Style::Once;
    /// The easing of TweenType::None. It may be missing.
    std::shared_ptr<AnimationCurve> animationCurve = MakeStraightCurve();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    int tweenGroup = 0;

    // What a finished tween calls, in this order, once it has disabled itself. The first two run once for each play.
    LuaFunction onFinishedCallBack;
    std::function<void()> onfinishedDelegate;
    // These are left out while another tween's list is running.
    EventDelegate::List onFinished;
    Handle<GameObject> eventReceiver;
    std::string callWhenFinished;
    OnFinishedCallBack onfinishedCallBack;

    /// Goes on from where it stands. The first step is left to the central pass.
    virtual void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Turns round, or from the very beginning goes forwards.
    void Toggle();
    /// Shows the end from which its direction sets out.
    void ResetToBeginning();

    /// Progress for each second; negative backwards.
    float GetAmountPerDelta();
    int GetDirection() { return GetAmountPerDelta() < 0 ? -1 : 1; }
    float GetTweenFactor() const { return mFactor; }
    void SetTweenFactor(float factor) { mFactor = Clamp01(factor); }

    /// Eases the progress and applies it.
    void Sample(float factor, bool isFinished) { OnUpdate(Ease(factor), isFinished); }
    /// One step, unless it has had one in that frame.
    void UpdateSelf(int frame);
    /// Disables the tween and calls back. It goes three deep at most.
    void OnFinishExcute();

    /// Replaces the whole list.
    std::shared_ptr<EventDelegate> SetOnFinished(EventDelegate::Callback callback);
    std::shared_ptr<EventDelegate> AddOnFinished(EventDelegate::Callback callback, bool oneShot = false);
    void RemoveOnFinished(const std::shared_ptr<EventDelegate>& entry);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

protected:
    UITweener() = default;

    /// By the method, or by the curve, which takes the progress clamped.
    float Ease(float factor) const;
    /// Applies the eased value, which may lie outside 0 to 1.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    void OnStart() override { callbackExcute = false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The speed of a tween without a duration.
    static constexpr float kInstantAmount = 1000;

    static std::shared_ptr<AnimationCurve> MakeStraightCurve();
    static Handle<UITweener> BeginOfType(const TypeInfo& type, Handle<GameObject> object, float duration);

    void WrapFactor();
    void RunFinishEvents();

    bool callbackExcute = false;
    bool mStarted = false;
    float mStartTime = 0;
    float mDuration = 0;  ///< That which mAmountPerDelta was worked out for.
    float mAmountPerDelta = kInstantAmount;
    float mFactor = 0;
    int mFrameCount = -1;
    bool inCallback = false;
    int stackDepth = 0;
    EventDelegate::List mTemp;  ///< The entries of `onFinished` while they run.
};

}  // namespace ferro
