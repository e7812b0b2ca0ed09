/*
 * Drives a component's life cycle. Reconcile compares the state that the flag and the object call
 * for with mRunning and makes the callbacks that close the gap; Finish runs it one last time
 * before OnDestroy. Invoke logs a std::exception from a callback, so the steps after it still run.
 */
#include "platform/engine/scene/Component.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/ComponentSchedule.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Routine.h"

namespace ferro {

FERRO_DESCRIBE(Component) {
    type.Field<&Component::mEnabled>("enabled");
}

const std::string& Component::GetName() const {
    return mGameObject->GetName();
}

void Component::SetName(std::string name) {
    mGameObject->SetName(std::move(name));
}

Asset* Component::GetOwningAsset() {
    return mGameObject->GetOwningAsset();
}

void Component::SetEnabled(bool enabled) {
    // Before the component has an object, as in its constructor, only the flag is stored.
    if (std::exchange(mEnabled, enabled) != enabled && mGameObject) Reconcile();
}

Handle<Component> Component::GetComponent(const TypeInfo& type) const {
    return mGameObject->GetComponent(type);
}

void Component::Invoke(void (Component::*callback)()) {
    try {
        (this->*callback)();
    } catch (const std::exception& failure) {
        EngineLog::Write(LogType::Exception,
                         fmt::format("{} on '{}': {}", GetType().GetName(), GetName(), failure.what()));
    }
}

void Component::Reconcile() {
    const auto isActive = [this] { return mGameObject->IsActiveInHierarchy() && !IsBeingDestroyed(); };
    if (mStage == Stage::New && isActive()) {
        // At this stage a nested Reconcile, as from SetEnabled inside OnCreate, neither repeats
        // OnCreate nor runs OnEnable early.
        mStage = Stage::Creating;
        Invoke(&Component::OnCreate);
        if (mStage == Stage::Creating) mStage = Stage::Created;
    }
    if (!isActive() && std::exchange(mHasRoutines, false)) RoutineScheduler::StopAllOf(*this);

    const bool shouldRun = isActive() && mEnabled && (mStage == Stage::Created || mStage == Stage::Started);
    // mRunning changes before the callback, so a nested call that wants the same state returns
    // here.
    if (std::exchange(mRunning, shouldRun) == shouldRun) return;
    if (shouldRun) {
        ComponentSchedule::Add(*this);
        Invoke(&Component::OnEnable);
    } else {
        ComponentSchedule::Remove(*this);
        Invoke(&Component::OnDisable);
    }
}

void Component::Finish() {
    Reconcile();
    // Taking the old stage lets OnDestroy run at most once, and not for a component that was never
    // active.
    const Stage reached = std::exchange(mStage, Stage::Finished);
    if (reached != Stage::New && reached != Stage::Finished) Invoke(&Component::OnDestroy);
}

void Component::TearDown() {
    mGameObject->DestroyComponent(*this);
}

}  // namespace ferro
