/*
 * Keeps event entries in shared lists and runs them, a callback taking precedence over a message
 * to the target.
 */
#include "ui/toolkit/EventDelegate.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {

void EventDelegate::Describe(FieldList<EventDelegate>& fields) {
    fields.Field<&EventDelegate::target>("target")
        .Field<&EventDelegate::methodName>("methodName")
        .Field<&EventDelegate::oneShot>("oneShot");
}

std::shared_ptr<EventDelegate> EventDelegate::Add(List& list, Callback callback, bool oneShot) {
    const auto entry = std::make_shared<EventDelegate>();
    entry->callback = std::move(callback);
    entry->oneShot = oneShot;
    list.push_back(entry);
    return entry;
}

void EventDelegate::Execute(List& list) {
    // Walks a copy, so that entries may change the list while they run; the copy also keeps the
    // running one alive.
    for (const std::shared_ptr<EventDelegate>& entry : List(list)) {
        if (std::ranges::find(list, entry) == list.end()) continue;
        // Removed before it runs, so that a nested Execute does not run it again.
        if (entry->oneShot) std::erase(list, entry);
        if (entry->callback) {
            Guarded("event delegate", entry->callback);
        } else if (entry->target) {
            entry->target->SendMessage(entry->methodName);
        }
    }
}

}  // namespace ferro
