/*
 * Drives the tweens from one shared list, which they join when enabled and leave when disabled.
 * UpdateTweener steps the list once a frame; UpdateSelf waits out the delay, moves the factor by
 * time and speed, and samples it. The sign of the speed is the direction of travel. A tween that
 * plays once is disabled at its end and then runs its finish callbacks, which may start it again.
 */
#include "ui/tween/UITweener.h"

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

// The first finish leaves the depth at 0 and those nested in it raise it to 1 and 2. The third
// nested one reaches 3 and is cut off with a logged error.
constexpr int kCutDepth = 3;
constexpr std::string_view kReportEndlessFinish =
    R"(BLog.LuaLog(1, "[Key path! error!] In UITweener , there are infinite loop Possible, break callback!")"
    R"( .. debug.traceback()))";

struct RunningTweens {
    // Plain pointers that own nothing, so a tween has to be taken out before it goes away.
    // OnDisable does that.
    std::vector<UITweener*> tweenerList;
    bool tweenerRemoved = false;
    int currentFrame = -1;
};

}  // namespace

struct UITweener::Kept : RunningTweens {};

namespace {

RunningTweens& Running() {
    return Renewed<UITweener::Kept>();
}

// Names from the root down, joined by slashes, such as Root/Panel/Icon.
std::string HierarchyOf(const Transform& transform) {
    const Handle<Transform> parent = transform.GetParent();
    return parent ? HierarchyOf(*parent) + "/" + transform.GetName() : transform.GetName();
}

Handle<UITweener> FindUngrouped(const TypeInfo& type, const GameObject& object) {
    for (const Handle<UITweener>& tween : object.GetComponents<UITweener>()) {
        // A tween with a group of its own is passed over, so Begin does not take it over.
        if (tween->GetType().IsA(type) && tween->tweenGroup == 0) return tween;
    }
    return {};
}

}  // namespace

FERRO_DESCRIBE(UITweener) {
    type.Field<&UITweener::method>("method")
        .Field<&UITweener::style>("style")
        .Field<&UITweener::animationCurve>("animationCurve")
        .Field<&UITweener::ignoreTimeScale>("ignoreTimeScale")
        .Field<&UITweener::delay>("delay")
        .Field<&UITweener::duration>("duration")
        .Field<&UITweener::tweenGroup>("tweenGroup")
        .Field<&UITweener::onFinished>("onFinished")
        .Field<&UITweener::eventReceiver>("eventReceiver")
        .Field<&UITweener::callWhenFinished>("callWhenFinished");
    type.Message<&UITweener::PlayForward>("PlayForward")
        .Message<&UITweener::PlayReverse>("PlayReverse")
        .Message<&UITweener::Toggle>("Toggle")
        .Message<&UITweener::ResetToBeginning>("ResetToBeginning");
}

void UITweener::UpdateTweener() {
    auto& [tweenerList, tweenerRemoved, currentFrame] = Running();
    const int frame = Time::GetFrameCount();
    // A second call within the same frame does nothing.
    if (std::exchange(currentFrame, frame) == frame) return;
    // Goes by index and asks for the size each time, because a step may enable another tween and
    // so make the list grow.
    for (size_t i = 0; i < tweenerList.size();) {
        UITweener& tween = *tweenerList[i];
        Guarded("tween", [&] { tween.UpdateSelf(frame); });
        // A removal shifts the list. Those that have had their step skip the second visit.
        i = std::exchange(tweenerRemoved, false) ? 0 : i + 1;
    }
}

std::shared_ptr<AnimationCurve> UITweener::MakeStraightCurve() {
    return std::make_shared<AnimationCurve>(std::vector<Keyframe>{{0, 0, 0, 1}, {1, 1, 1, 0}});
}

Handle<UITweener> UITweener::BeginOfType(const TypeInfo& type, Handle<GameObject> object, float duration) {
    if (!object) return {};
    Handle<UITweener> tween = FindUngrouped(type, *object);
    const Transform& transform = object->GetTransform();
    if (!tween && !object->IsBeingDestroyed()) tween = Cast<UITweener>(object->AddComponent(type));
    if (!tween) {
        BLog::Log("Unable to add {0} to {1}", type.GetName(), HierarchyOf(transform));
        return {};
    }
    // A tween that is used again keeps its method, delay, time scale setting and onFinished
    // entries; only what is set below starts afresh.
    tween->callbackExcute = false;
    tween->mStarted = false;
    tween->duration = duration;
    tween->mFactor = 0;
    // Comes after the duration, from which the speed is worked out. The absolute value makes the
    // tween run forward even if it was last played in reverse.
    tween->mAmountPerDelta = std::abs(tween->GetAmountPerDelta());
    tween->style = Style::Once;
    tween->animationCurve = MakeStraightCurve();
    tween->eventReceiver = {};
    tween->callWhenFinished.clear();
    tween->SetEnabled(true);
    return tween;
}

void UITweener::OnEnable() {
    Running().tweenerList.push_back(this);
}

void UITweener::OnDisable() {
    // Makes the delay count again when the tween is next enabled.
    mStarted = false;
    std::erase(Running().tweenerList, this);
    Running().tweenerRemoved = true;
}

void UITweener::OnDestroy() {
    onFinishedCallBack = {};
}

float UITweener::GetAmountPerDelta() {
    // The speed is worked out again only when the duration has changed, and keeps its direction. A
    // duration of 0.5 gives 2 or -2, so a frame of 0.02 seconds moves the factor by 0.04.
    if (mDuration != duration) {
        mDuration = duration;
        // Bounded, since an infinite speed times a frame of no length is no number.
        const float speed = duration > 0 ? std::min(1 / duration, std::numeric_limits<float>::max()) : kInstantAmount;
        mAmountPerDelta = mAmountPerDelta < 0 ? -speed : speed;
    }
    return mAmountPerDelta;
}

// Sets the direction but not the factor, so a tween stopped halfway goes on from there. Clearing
// callbackExcute lets the finish callbacks run once more.
void UITweener::Play(bool forward) {
    callbackExcute = false;
    const float speed = std::abs(GetAmountPerDelta());
    mAmountPerDelta = forward ? speed : -speed;
    SetEnabled(true);
}

void UITweener::Toggle() {
    const float amount = GetAmountPerDelta();
    // Away from the beginning it turns round; at the beginning the only way is forward.
    mAmountPerDelta = mFactor > 0 ? -amount : std::abs(amount);
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    callbackExcute = false;
    mStarted = false;
    // The beginning depends on the direction: a tween played in reverse starts at 1.
    mFactor = GetAmountPerDelta() < 0 ? 1 : 0;
    Sample(mFactor, false);
}

float UITweener::Ease(float factor) const {
    // Only the user's own curve has its input clamped. Without such a curve, None falls through to
    // tweenTo and its default.
    if (method == TweenType::None && animationCurve) return animationCurve->Evaluate(Clamp01(factor));
    return Tween::tweenTo(factor, method);
}

void UITweener::UpdateSelf(int frame) {
    // The list may be walked again from its start after a removal, and this keeps the factor from
    // moving twice in one frame.
    if (std::exchange(mFrameCount, frame) == frame) return;
    const float delta = ignoreTimeScale ? Time::GetUnscaledDeltaTime() : Time::GetDeltaTime();
    const float time = ignoreTimeScale ? Time::GetUnscaledTime() : Time::GetTime();
    // The delay is counted from the first step, not from the moment the tween was enabled.
    if (!std::exchange(mStarted, true)) mStartTime = time + delay;
    if (time < mStartTime) return;

    mFactor += delta * GetAmountPerDelta();
    // A duration of 0 is tested by itself, since a frame of no length would leave the factor where
    // it is. Standing exactly at 0 or 1 is not yet a finish.
    if (style == Style::Once && (duration == 0 || mFactor > 1 || mFactor < 0)) {
        mFactor = Clamp01(mFactor);
        Sample(mFactor, true);
        // Sampling may have led to the destruction of this tween.
        if (IsAlive()) OnFinishExcute();
        return;
    }
    WrapFactor();
    Sample(mFactor, false);
}

void UITweener::WrapFactor() {
    if (style == Style::Loop) {
        // Keeps the part beyond the end, so that no time is lost: 1.25 goes on at 0.25.
        if (mFactor > 1) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong && (mFactor > 1 || mFactor < 0)) {
        // The overrun is reflected at the end that was passed: 1.25 becomes 0.75 and -0.25 becomes
        // 0.25, and the speed changes sign.
        const float beyond = std::abs(mFactor) - std::floor(std::abs(mFactor));
        mFactor = mFactor > 1 ? 1 - beyond : beyond;
        mAmountPerDelta = -mAmountPerDelta;
    }
}

void UITweener::OnFinishExcute() {
    // Done before the callbacks, so that one that starts the tween again is not undone afterwards.
    SetEnabled(false);
    if (inCallback && ++stackDepth >= kCutDepth) {
        LuaScriptMgr::DoString(kReportEndlessFinish);
        return;
    }
    inCallback = true;
    Guarded("tween finish", [this] {
        // These two run once until Play, ResetToBeginning or a new Begin clears the flag.
        if (!std::exchange(callbackExcute, true)) {
            onFinishedCallBack();
            if (const auto hook = onfinishedDelegate; hook && IsAlive()) hook();
        }
        // While `current` is set, finish events are already running, and a finish brought about by
        // them does not run its own.
        if (!current && IsAlive()) RunFinishEvents();
    });
    inCallback = false;
    stackDepth = 0;
}

void UITweener::RunFinishEvents() {
    current = this;
    // An entry may set the list anew; the lasting ones are then put behind what it has set.
    mTemp = std::exchange(onFinished, {});
    EventDelegate::Execute(mTemp);
    std::ranges::move(std::exchange(mTemp, {}), std::back_inserter(onFinished));
    if (eventReceiver && !callWhenFinished.empty())
        eventReceiver->SendMessage(std::string(callWhenFinished), Handle<Object>(this), Receiver::Optional);
    // Cleared before the last hook, so that a tween finished from within it can run its events.
    current = {};
    // The hook is told whether the tween ran forward. It is called through a copy, so it may
    // replace the member while it runs.
    if (const OnFinishedCallBack hook = onfinishedCallBack; hook && IsAlive()) hook(GetAmountPerDelta() >= 0);
}

std::shared_ptr<EventDelegate> UITweener::SetOnFinished(EventDelegate::Callback callback) {
    onFinished.clear();
    return AddOnFinished(std::move(callback));
}

std::shared_ptr<EventDelegate> UITweener::AddOnFinished(EventDelegate::Callback callback, bool oneShot) {
    return EventDelegate::Add(onFinished, std::move(callback), oneShot);
}

void UITweener::RemoveOnFinished(const std::shared_ptr<EventDelegate>& entry) {
    std::erase(onFinished, entry);
    // During a finish the entries wait in mTemp, and one removed only from onFinished would be put
    // back from there.
    std::erase(mTemp, entry);
}

}  // namespace ferro
