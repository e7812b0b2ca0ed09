/*
 * Hands routines to RoutineScheduler with this component as their owner, and refuses them on an
 * inactive or dying object.
 */
#include "platform/engine/scene/Behaviour.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

FERRO_DESCRIBE(Behaviour) {}
FERRO_DESCRIBE(FerroBehaviour) {}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetGameObject().IsActiveInHierarchy() || IsBeingDestroyed()) {
        EngineLog::Error("A routine cannot start on the inactive object '{}'", GetName());
        return {};
    }
    // Set before Start, whose first step may already deactivate the object: Component::Reconcile
    // stops routines only where this flag is set.
    mHasRoutines = true;
    return RoutineScheduler::Start(std::move(routine), this);
}

void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAllOf(*this);
}

}  // namespace ferro
