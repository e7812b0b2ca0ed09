#pragma once

#include <functional>

#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// Passes the events of its object's life on to callbacks. Any of them may be empty.
class UIVelaHelper final : public FerroBehaviour, public TriggerListener {
    FERRO_OBJECT(UIVelaHelper, FerroBehaviour);

public:
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onTriggerEnter;
    std::function<void()> onTriggerStay;
    std::function<void()> onDestroy;

private:
    /// By value, since a callback may replace itself.
    static void Call(std::function<void()> callback);

    void OnStart() override { Call(onStart); }
    void OnFrame() override { Call(onUpdate); }
    void OnTriggerEnter(Collider& /*other*/) override { Call(onTriggerEnter); }
    void OnTriggerStay(Collider& /*other*/) override { Call(onTriggerStay); }
    void OnDestroy() override { Call(onDestroy); }
};

}  // namespace ferro
