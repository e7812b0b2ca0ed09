#pragma once

#include <vector>

#include "platform/engine/physics/Collider.h"

namespace ferro {

/// Makes the colliders on its object and below it set off triggers, in every fixed step. No force moves it.
class Rigidbody final : public Component {
    FERRO_OBJECT(Rigidbody, Component);

private:
    struct Contact {
        Handle<Collider> own, other;

        bool operator==(const Contact&) const = default;
    };

    void OnFixedStep() override;
    void OnDisable() override { mContacts.clear(); }

    std::vector<Contact> FindContacts() const;

    std::vector<Contact> mContacts;
};

/// A second base for a component that wants to hear of overlaps of a collider on its object. Both sides hear of one
/// when at least one is a trigger, at least one has a Rigidbody, and the layer matrix allows it.
class TriggerListener {
public:
    virtual void OnTriggerEnter(Collider& other) = 0;
    /// In each later fixed step of the overlap.
    virtual void OnTriggerStay(Collider& other) = 0;

protected:
    ~TriggerListener() = default;
};

}  // namespace ferro
