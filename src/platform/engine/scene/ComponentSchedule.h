#pragma once

#include "platform/engine/scene/Component.h"

namespace ferro {

/// The running components that want per-frame callbacks, in the order in which they were enabled.
/// For the engine's own use.
class ComponentSchedule {
public:
    static void Add(Component& component);
    static void Remove(Component& component);

    static void RunStarts();
    /// One of the three per-frame callbacks.
    static void Run(Callback callback);
};

}  // namespace ferro
