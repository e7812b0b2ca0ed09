/*
 * Finds, in each fixed step, the pairs of colliders that overlap a body's own, and tells the
 * listeners on both sides. The contacts of the step before are kept in the body, and comparing
 * with them decides between enter and stay. Overlap is judged by world boxes, whatever the
 * collider's shape.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// Null if the body found is disabled; the search does not go on to one further up.
const Rigidbody* BodyOf(const Collider& collider) {
    const Rigidbody* const body = collider.GetGameObject().GetComponentInParent<Rigidbody>().Get();
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

bool CanTrigger(const Collider& one, const Collider& other) {
    return (one.IsTrigger() || other.IsTrigger()) &&
           !Physics::IsLayerCollisionIgnored(one.GetGameObject().GetLayer(), other.GetGameObject().GetLayer());
}

// Listeners may destroy either collider, so the handles are tested again for each component.
void Notify(Handle<Collider> receiver, Handle<Collider> other, bool entered) {
    if (!receiver) return;
    for (const Handle<Component> component : receiver->GetGameObject().GetComponents<Component>()) {
        auto* const listener = dynamic_cast<TriggerListener*>(component.Get());
        if (!listener || !other || !component->IsActiveAndEnabled()) continue;
        Guarded("trigger", [&] { entered ? listener->OnTriggerEnter(*other) : listener->OnTriggerStay(*other); });
    }
}

}  // namespace

FERRO_DESCRIBE(Rigidbody) {}

void Rigidbody::OnFixedStep() {
    const std::vector<Contact> contacts = FindContacts();
    // The loop runs over a local copy, because a listener may disable this body, which clears
    // mContacts. A pair that overlaps in steps 1 and 2 is missing from the old list in step 1, so
    // it enters, and is found in step 2, so it stays.
    const std::vector<Contact> before = std::exchange(mContacts, contacts);
    for (const Contact& contact : contacts) {
        const bool entered = std::ranges::find(before, contact) == before.end();
        Notify(contact.own, contact.other, entered);
        // A collider with a body of its own hears of the overlap in that body's step.
        if (contact.other && !BodyOf(*contact.other)) Notify(contact.other, contact.own, entered);
    }
}

std::vector<Rigidbody::Contact> Rigidbody::FindContacts() const {
    std::vector<Contact> contacts;
    GetGameObject().ForEachComponentInChildren<Collider>(Inactive::Skip, [&](Collider& own) {
        // Colliders below a nested body belong to that one, and would be reported twice without
        // this test.
        if (!own.IsActiveAndEnabled() || BodyOf(own) != this) return;
        const OrientedBox box = own.GetWorldBox();
        for (Collider* other : Collider::GetAllActive()) {
            // The last test leaves out the body's other colliders and also `own` itself, which is
            // in the active list too.
            if (CanTrigger(own, *other) && box.Overlaps(other->GetWorldBox()) && BodyOf(*other) != this) {
                contacts.push_back({own, other});
            }
        }
    });
    return contacts;
}

}  // namespace ferro
