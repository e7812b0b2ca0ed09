#pragma once

#include <cstdint>

namespace ferro::StateMachine {

class StateMachineState;

using StateId = uint16_t;
using SinkId = uint16_t;
/// Stands for no state and for no sink.
constexpr uint16_t kNoId = 0xFFFF;

struct GameStatePredependency {
    enum class StateComposeType {
        SCT_NORMAL = 0,
        SCT_SUB = 1,      ///< Part of a compound state.
        SCT_COMPOSE = 2,  ///< Runs one of its sub states along with itself.
    };

    enum class StateCallbackType {
        CALLT_NONE = 0,
        CALLT_MULIT_FUNC_OBJ = 1,  ///< Three script functions.
        CALLT_FUNC_IN_TABLE = 2,   ///< A script table with "StateEnter", "StateUpdate" and "StateQuit".
        CALLT_C_LISTNER = 3,       ///< A listener object.
    };

    /// Serves a state, which does not own it. Each callback may switch the machine to another state.
    class IGameStateListner {
    public:
        virtual ~IGameStateListner() = default;

        virtual void OnStateEnter(StateMachineState& /*pCurState*/) {}
        virtual void OnStateQuit(StateMachineState& /*pCurState*/) {}
        virtual void OnStateUpdate(StateMachineState& /*pCurState*/, float /*elapseTime*/) {}
        /// The state has let go of this listener.
        virtual void Free() {}
    };
};

using StateComposeType = GameStatePredependency::StateComposeType;
using StateCallbackType = GameStatePredependency::StateCallbackType;
using IGameStateListner = GameStatePredependency::IGameStateListner;

}  // namespace ferro::StateMachine
