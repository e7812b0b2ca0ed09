/*
 * Keeps named states grouped in sinks and moves each sink from one state to the next. Names become
 * ids first; an unknown name becomes kNoId, which no sink or state can have, so the lookups after
 * it find nothing. A sink has to exist before its states, and a compound state before its sub
 * states. ChangeStateForce does the leaving and entering and hands sub states to SwitchSubState,
 * while Update passes the time on to the state each sink is in.
 */
#include "update/machine/GameStateMachine.h"

#include <utility>

namespace ferro::StateMachine {
namespace {

// With ids 0, 1 and 3 taken this gives 2. With all 64 states made it gives 64, which
// CreateStateImpl refuses as out of range.
template <class Map>
uint16_t LowestFreeId(const Map& taken) {
    uint16_t id = 0;
    while (taken.contains(id)) ++id;
    return id;
}

template <class Map>
typename Map::mapped_type* FindIn(Map& map, uint16_t id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

uint16_t IdOf(const TextMap<uint16_t>& ids, std::string_view name) {
    const auto found = ids.find(name);
    return found == ids.end() ? kNoId : found->second;
}

}  // namespace

bool GameStateMachine::CreateSink(std::string_view name) {
    return CreateSinkImpl(LowestFreeId(m_state_sink_array), name);
}

bool GameStateMachine::CreateSinkImpl(SinkId id, std::string_view name) {
    if (id >= kMaxSinks) return false;
    GameStateSink& sink = m_state_sink_array[id] = {};
    sink.id = id;
    sink.sink_name = name;
    m_sink_name_to_id[sink.sink_name] = id;
    return true;
}

StateMachineState* GameStateMachine::CreateNormalState(std::string_view name, std::string_view sinkName) {
    return CreateStateImpl(LowestFreeId(m_state_array), name, GetSinkIdFromName(sinkName), StateComposeType::SCT_NORMAL,
                           kNoId);
}

StateMachineState* GameStateMachine::CreateStateImpl(StateId id, std::string_view name, SinkId sinkId,
                                                     StateComposeType type, StateId parentId) {
    GameStateSink* sink = FindSink(sinkId);
    // These checks and the parent's below come before the first change, so a refused state is left
    // in no list or map.
    if (id >= kMaxStates || !sink || FindState(id)) return nullptr;

    const bool isSub = type == StateComposeType::SCT_SUB;
    if (isSub) {
        StateMachineState* parent = FindState(parentId);
        if (!parent || parent->m_compose_type != StateComposeType::SCT_COMPOSE || parent->m_sink_id != sinkId) {
            return nullptr;
        }
        parent->m_sub_state_id_list.push_back(id);
    } else {
        sink->contain_state_id_list.push_back(id);
    }

    // The map builds the state in place and never moves its entries, so the returned pointer stays
    // good while more states are added.
    StateMachineState& state = m_state_array.try_emplace(id, *this, id, std::string(name)).first->second;
    state.m_sink_id = sinkId;
    state.m_compose_type = type;
    if (isSub) state.m_parent_state_id = parentId;
    m_name_2_id[state.GetName()] = id;
    return &state;
}

bool GameStateMachine::ChangeStateForce(StateId id) {
    StateMachineState* state = FindState(id);
    if (!state) return false;

    if (IsInState(id)) {
        if (!state->IsStateReEnter()) return false;
        state->Exit();
        state->Enter();
    } else if (state->m_compose_type == StateComposeType::SCT_SUB) {
        SwitchSubState(*state);
    } else {
        GameStateSink& sink = *FindSink(state->m_sink_id);
        if (StateMachineState* current = FindState(sink.cur_state_id)) current->Exit();
        // The id is stored before Enter, so a callback that asks IsInState already finds the new
        // state. Going from 2 to 5 leaves previous 2 and current 5.
        sink.previous_state_id = std::exchange(sink.cur_state_id, id);
        state->Enter();
    }
    return true;
}

// While the parent runs, only its sub states change and the parent gets no callback. Otherwise the
// whole parent is entered, and its Enter takes along the sub state named in m_cur_run_sub, which
// is therefore set beforehand.
void GameStateMachine::SwitchSubState(StateMachineState& state) {
    StateMachineState& parent = *FindState(state.m_parent_state_id);
    if (IsInState(parent.GetId())) {
        if (StateMachineState* sibling = parent.FindRunningSub()) sibling->Exit();
        parent.m_previous_sub = parent.m_cur_run_sub;
        state.Enter();
        parent.m_cur_run_sub = state.GetId();
        return;
    }

    GameStateSink& sink = *FindSink(state.m_sink_id);
    parent.m_previous_sub = std::exchange(parent.m_cur_run_sub, state.GetId());
    if (StateMachineState* current = FindState(sink.cur_state_id)) current->Exit();
    parent.Enter();
    sink.previous_state_id = std::exchange(sink.cur_state_id, parent.GetId());
}

void GameStateMachine::Update(float elapse) {
    for (const auto& [id, sink] : m_state_sink_array) {
        // Looked up when the sink's turn comes, so a switch made during an earlier sink's tick
        // already counts here.
        if (StateMachineState* current = FindState(sink.cur_state_id)) current->Excute(elapse);
    }
}

bool GameStateMachine::IsInState(StateId id) {
    const StateMachineState* state = FindState(id);
    if (!state) return false;
    const StateId current = GetSinkRunState(state->m_sink_id);
    if (state->m_compose_type != StateComposeType::SCT_SUB) return current == id;
    // A parent keeps m_cur_run_sub after it is left, so the sink must also be in the parent.
    return current == state->m_parent_state_id && FindState(current)->m_cur_run_sub == id;
}

StateMachineState* GameStateMachine::FindState(StateId id) {
    return FindIn(m_state_array, id);
}

GameStateMachine::GameStateSink* GameStateMachine::FindSink(SinkId id) {
    return FindIn(m_state_sink_array, id);
}

StateId GameStateMachine::GetStateIdFromName(std::string_view name) const {
    return IdOf(m_name_2_id, name);
}

SinkId GameStateMachine::GetSinkIdFromName(std::string_view name) const {
    return IdOf(m_sink_name_to_id, name);
}

std::optional<std::string_view> GameStateMachine::GetStateNameFromId(StateId id) {
    const StateMachineState* state = FindState(id);
    if (!state) return std::nullopt;
    return state->GetName();
}

StateId GameStateMachine::GetSinkRunState(SinkId id) {
    const GameStateSink* sink = FindSink(id);
    return sink ? sink->cur_state_id : kNoId;
}

// While a sub state runs, this names its compound parent. An unknown sink and one without a
// current state both give nullopt.
std::optional<std::string_view> GameStateMachine::GetSinkRunState(std::string_view sinkName) {
    return GetStateNameFromId(GetSinkRunState(GetSinkIdFromName(sinkName)));
}

}  // namespace ferro::StateMachine
