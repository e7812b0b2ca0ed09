#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene/GameObject.h"

namespace ferro {

template <class T, class Owner>
class FieldList;

/// One entry of a control's event list: a function, or in a layout a named message to a scene object.
struct EventDelegate {
    using Callback = std::function<void()>;
    using List = std::vector<std::shared_ptr<EventDelegate>>;

    Callback callback;
    Handle<GameObject> target;
    std::string methodName;
    /// It leaves its list when it has run.
    bool oneShot = false;

    /// The result is what removes the entry again.
    static std::shared_ptr<EventDelegate> Add(List& list, Callback callback, bool oneShot = false);
    /// Runs the entries in order. One that is added meanwhile waits for the next time; one that is removed is skipped.
    static void Execute(List& list);

    static void Describe(FieldList<EventDelegate, EventDelegate>& fields);
};

}  // namespace ferro
