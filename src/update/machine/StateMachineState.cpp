/*
 * Passes entering, ticking and leaving on to a state's callbacks and to its running sub state. The
 * callbacks are one listener or script functions; each setter calls ClearCallbackInfo first, so
 * two kinds are never set together. The Run methods try the listener first and otherwise call what
 * ChooseScriptFunction picks.
 */
#include "update/machine/StateMachineState.h"

#include <utility>

#include "update/machine/GameStateMachine.h"

namespace ferro::StateMachine {

using enum StateCallbackType;

StateMachineState::StateMachineState(GameStateMachine& machine, StateId id, std::string name)
    : m_parent_machine(machine), m_state_id(id), m_state_name(std::move(name)) {}

void StateMachineState::SetCallbackAsCListner(IGameStateListner* listener) {
    ClearCallbackInfo();
    m_listner = listener;
    m_callback_type = CALLT_C_LISTNER;
}

void StateMachineState::SetCallbackAsFunctions(LuaFunction enter, LuaFunction update, LuaFunction quit) {
    ClearCallbackInfo();
    m_enter_func = std::move(enter);
    m_excute_func = std::move(update);
    m_exit_func = std::move(quit);
    m_callback_type = CALLT_MULIT_FUNC_OBJ;
}

void StateMachineState::SetCallbackAsTable(LuaTable table) {
    ClearCallbackInfo();
    m_callback_table = std::move(table);
    m_callback_type = CALLT_FUNC_IN_TABLE;
}

void StateMachineState::ClearCallbackInfo() {
    m_callback_type = CALLT_NONE;
    m_enter_func = m_excute_func = m_exit_func = nullptr;
    m_callback_table = nullptr;
    // The pointer is cleared before Free, so a listener that calls back into this state from there
    // is not freed twice.
    if (IGameStateListner* listener = std::exchange(m_listner, nullptr)) listener->Free();
}

// Without a sub state the id is kNoId, which finds nothing, so callers need not check the compose
// type.
StateMachineState* StateMachineState::FindRunningSub() const {
    return m_parent_machine.FindState(m_cur_run_sub);
}

bool StateMachineState::IsStateReEnter() const {
    if (m_compose_type != StateComposeType::SCT_COMPOSE) return m_can_re_enter;
    const StateMachineState* sub = FindRunningSub();
    // A compound state that has no sub state yet may be entered again; its own m_can_re_enter is
    // not consulted.
    return !sub || sub->IsStateReEnter();
}

void StateMachineState::Enter() {
    RunEnterFunction();
    if (StateMachineState* sub = FindRunningSub()) sub->Enter();
}

void StateMachineState::Excute(float elapsedTime) {
    RunExcuteFunction(elapsedTime);
    if (StateMachineState* sub = FindRunningSub()) sub->Excute(elapsedTime);
}

void StateMachineState::Exit() {
    if (StateMachineState* sub = FindRunningSub()) sub->Exit();
    RunExitFunction();
}

// The table is read at each call, so a function replaced in it takes effect at the next callback.
LuaFunction StateMachineState::ChooseScriptFunction(const LuaFunction& given, std::string_view nameInTable) const {
    return m_callback_type == CALLT_FUNC_IN_TABLE ? LuaFunction(m_callback_table[nameInTable]) : given;
}

void StateMachineState::RunEnterFunction() {
    if (m_listner) return m_listner->OnStateEnter(*this);
    ChooseScriptFunction(m_enter_func, "StateEnter")(m_state_name);
}

void StateMachineState::RunExcuteFunction(float elapsedTime) {
    if (m_listner) return m_listner->OnStateUpdate(*this, elapsedTime);
    ChooseScriptFunction(m_excute_func, "StateUpdate")(m_state_name, elapsedTime);
}

void StateMachineState::RunExitFunction() {
    if (m_listner) return m_listner->OnStateQuit(*this);
    ChooseScriptFunction(m_exit_func, "StateQuit")(m_state_name);
}

}  // namespace ferro::StateMachine
