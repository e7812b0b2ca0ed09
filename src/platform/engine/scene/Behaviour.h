#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Routine.h"

namespace ferro {

/// A component that does something while it is enabled, such as a camera or an animator.
class Behaviour : public Component {
    FERRO_OBJECT(Behaviour, Component);

public:
    /// Runs the routine's first step inside this call. The routine ends when this component is destroyed or its
    /// object becomes inactive; disabling the component does not end it. On an inactive object it logs and runs
    /// nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    Behaviour() = default;
};

/// Base of the game's own components.
class FerroBehaviour : public Behaviour {
    FERRO_OBJECT(FerroBehaviour, Behaviour);

protected:
    FerroBehaviour() = default;
};

}  // namespace ferro
