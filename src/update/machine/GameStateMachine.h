#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Text.h"
#include "update/machine/StateMachineState.h"

namespace ferro::StateMachine {

/// States in parallel regions ("sinks"), each with one current state. The owner switches and ticks it. A switch is
/// complete when the call returns, even when made inside a state's callback. What fails changes nothing.
/// States and sinks live as long as the machine. Main thread only.
class GameStateMachine {
public:
    static constexpr StateId kMaxStates = 64;
    static constexpr SinkId kMaxSinks = 16;

    struct GameStateSink {
        SinkId id = kNoId;
        std::string sink_name;
        StateId cur_state_id = kNoId;
        StateId previous_state_id = kNoId;
        std::vector<StateId> contain_state_id_list;  ///< Without the sub states.
    };

    GameStateMachine() = default;
    GameStateMachine(const GameStateMachine&) = delete;

    /// These two take the lowest free id.
    bool CreateSink(std::string_view name);
    StateMachineState* CreateNormalState(std::string_view name, std::string_view sinkName);

    bool CreateSinkImpl(SinkId id, std::string_view name);
    /// A sub state needs a compound parent in the same sink.
    StateMachineState* CreateStateImpl(StateId id, std::string_view name, SinkId sinkId, StateComposeType type,
                                       StateId parentId);

    /// False for an unknown state, and for the current one unless it allows being entered again.
    bool ChangeStateForce(StateId id);
    bool ChangeStateForce(std::string_view name) { return ChangeStateForce(GetStateIdFromName(name)); }
    /// Ticks the current state of each sink, in the order of their ids.
    void Update(float elapse);
    bool IsInState(StateId id);

    StateMachineState* FindState(StateId id);
    GameStateSink* FindSink(SinkId id);
    GameStateSink* FindSink(std::string_view name) { return FindSink(GetSinkIdFromName(name)); }
    StateId GetStateIdFromName(std::string_view name) const;
    SinkId GetSinkIdFromName(std::string_view name) const;
    std::optional<std::string_view> GetStateNameFromId(StateId id);
    StateId GetSinkRunState(SinkId id);
    std::optional<std::string_view> GetSinkRunState(std::string_view sinkName);

private:
    void SwitchSubState(StateMachineState& state);

    std::map<StateId, StateMachineState> m_state_array;
    TextMap<StateId> m_name_2_id;
    std::map<SinkId, GameStateSink> m_state_sink_array;
    TextMap<SinkId> m_sink_name_to_id;
};

}  // namespace ferro::StateMachine
