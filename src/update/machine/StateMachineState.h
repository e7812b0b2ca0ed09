#pragma once

#include <string>
#include <vector>

#include "platform/binding/LuaValue.h"
#include "update/machine/GameStatePredependency.h"

namespace ferro::StateMachine {

class GameStateMachine;

/// One state of a GameStateMachine, which makes and owns it. It tells a listener or a script when it is entered,
/// ticked and left. A script gets the state's name, and for a tick also the elapsed time.
class StateMachineState {
public:
    StateMachineState(GameStateMachine& machine, StateId id, std::string name);

    SinkId GetSinkId() const { return m_sink_id; }
    StateId GetId() const { return m_state_id; }
    const std::string& GetName() const { return m_state_name; }
    StateComposeType GetComposeType() const { return m_compose_type; }

    /// Each of these replaces the callbacks that were there.
    void SetCallbackAsCListner(IGameStateListner* listener);
    void SetCallbackAsFunctions(LuaFunction enter, LuaFunction update, LuaFunction quit);
    void SetCallbackAsTable(LuaTable table);
    void ClearCallbackInfo();

    void SetStateCanReEnter(bool can) { m_can_re_enter = can; }
    /// For a compound state, its running sub state answers.
    bool IsStateReEnter() const;

    /// These take the running sub state along: after this state on the way in, and before it on the way out.
    void Enter();
    void Excute(float elapsedTime);
    void Exit();

    /// This state's own callbacks.
    void RunEnterFunction();
    void RunExcuteFunction(float elapsedTime);
    void RunExitFunction();

private:
    friend class GameStateMachine;

    StateMachineState* FindRunningSub() const;
    LuaFunction ChooseScriptFunction(const LuaFunction& given, std::string_view nameInTable) const;

    GameStateMachine& m_parent_machine;
    SinkId m_sink_id = kNoId;
    StateId m_state_id;
    std::string m_state_name;
    bool m_can_re_enter = false;

    StateComposeType m_compose_type = StateComposeType::SCT_NORMAL;
    std::vector<StateId> m_sub_state_id_list;
    StateId m_cur_run_sub = kNoId;
    StateId m_previous_sub = kNoId;
    StateId m_parent_state_id = kNoId;

    StateCallbackType m_callback_type = StateCallbackType::CALLT_NONE;
    IGameStateListner* m_listner = nullptr;
    LuaTable m_callback_table;
    LuaFunction m_enter_func;
    LuaFunction m_excute_func;
    LuaFunction m_exit_func;
};

}  // namespace ferro::StateMachine
