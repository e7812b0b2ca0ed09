#include "support/ScriptTest.h"
#include "update/machine/GameStateMachine.h"

namespace ferro::StateMachine {
namespace {

using enum StateComposeType;

class StateMachineTest : public ScriptTest, public IGameStateListner {
protected:
    StateMachineTest() { machine.CreateSink("main"); }

    StateMachineState* Add(StateId id, const char* name, StateComposeType type = SCT_NORMAL, StateId parent = kNoId) {
        StateMachineState* state = machine.CreateStateImpl(id, name, 0, type, parent);
        if (state) state->SetCallbackAsCListner(this);
        return state;
    }

    /// What a switch makes the states do.
    std::string Switch(const char* name) {
        trace.clear();
        return machine.ChangeStateForce(name) ? trace : "refused" + trace;
    }

    void OnStateEnter(StateMachineState& state) override {
        trace += "+" + state.GetName();
        if (state.GetName() == "passing") machine.ChangeStateForce("b");
    }
    void OnStateUpdate(StateMachineState& state, float) override { trace += "~" + state.GetName(); }
    void OnStateQuit(StateMachineState& state) override { trace += "-" + state.GetName(); }
    void Free() override { trace += "free"; }

    GameStateMachine machine;
    std::string trace;
};

TEST_F(StateMachineTest, ASwitchIsCompleteAtOnceEvenInsideAnother) {
    Add(0, "a");
    Add(1, "b")->SetStateCanReEnter(true);
    Add(2, "passing");
    machine.Update(1);
    EXPECT_EQ(trace, "");
    EXPECT_EQ(Switch("unknown"), "refused");
    EXPECT_EQ(Switch("a"), "+a");
    EXPECT_EQ(Switch("a"), "refused");
    EXPECT_EQ(Switch("passing"), "-a+passing-passing+b");
    EXPECT_EQ(machine.FindSink("main")->previous_state_id, 2);
    EXPECT_EQ(Switch("b"), "-b+b");
}

TEST_F(StateMachineTest, ACompoundStateWrapsItsSubState) {
    Add(0, "a");
    Add(1, "P", SCT_COMPOSE);
    Add(2, "x", SCT_SUB, 1);
    Add(3, "y", SCT_SUB, 1);
    EXPECT_EQ(Add(4, "orphan", SCT_SUB, 0), nullptr);

    EXPECT_EQ(Switch("x"), "+P+x");
    EXPECT_EQ(Switch("y"), "-x+y");
    machine.Update(1);
    EXPECT_EQ(trace, "-x+y~P~y");
    EXPECT_TRUE(machine.IsInState(1) && machine.IsInState(3) && !machine.IsInState(2));
    EXPECT_EQ(Switch("P"), "refused");
    EXPECT_EQ(Switch("a"), "-y-P+a");
    EXPECT_EQ(Switch("P"), "-a+P+y");
}

TEST_F(StateMachineTest, ScriptsCanServeStates) {
    Run("said = ''; function say(name, time) said = said .. name .. (time or '') .. ' ' end");
    Run("served = { StateEnter = say, StateUpdate = say }");
    Add(0, "a")->SetCallbackAsTable(lua.GetTable("served"));
    Add(1, "b")->SetCallbackAsFunctions(nullptr, nullptr, lua.GetFunction("say"));
    EXPECT_EQ(trace, "freefree");

    Switch("b");
    Switch("a");
    machine.Update(0.5f);
    EXPECT_EQ(Run("return said"), "b a a0.5 ");
}

TEST_F(StateMachineTest, IdsRunOut) {
    int sinks = 1, states = 0;
    while (machine.CreateSink("other")) ++sinks;
    while (machine.CreateNormalState("state", "main")) ++states;
    EXPECT_EQ(sinks, 16);
    EXPECT_EQ(states, 64);
}

}  // namespace
}  // namespace ferro::StateMachine
