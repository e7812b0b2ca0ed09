#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "update/machine/GameStatePredependency.h"

namespace ferro {

class UpdateControllerEx;

/// A step of the update. It logs its beginning and its end.
class UpdateState : public StateMachine::IGameStateListner {
public:
    const std::string_view StateName;

protected:
    explicit UpdateState(std::string_view name) : StateName(name) {}

    /// A script may restart the update inside any call that reaches one.
    bool IsCurrent() const { return mIsCurrent; }

    static UpdateControllerEx& Controller();
    /// The text for `key` in the device's language, or else `fallback`.
    static std::string Text(std::string_view key, std::string fallback);
    static bool HasNetwork();
    /// Fills the bar and goes to the last state.
    static void Complete();
    /// Ends the update in its error path when this start cannot record what it would fetch, before anything that the
    /// records stand for is changed. True when it did.
    static bool StopUnlessRecordable();

private:
    virtual void Enter() = 0;
    virtual void Tick(float /*deltaTime*/) {}
    virtual void Quit() {}

    void OnStateEnter(StateMachine::StateMachineState& state) final;
    void OnStateUpdate(StateMachine::StateMachineState& state, float elapseTime) final;
    void OnStateQuit(StateMachine::StateMachineState& state) final;

    bool mIsCurrent = false;
};

/// The row of dots that grows behind a tip, by one a second, up to six and then from one again.
class TipDots {
public:
    explicit TipDots(int firstCount) : point_count(firstCount) {}

    /// The dots to show, when it is time for the next step.
    std::optional<std::string> Advance(float deltaTime);

private:
    float process_time = 0;
    int point_count;
};

}  // namespace ferro
