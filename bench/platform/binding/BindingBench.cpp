/*
 * Times Lua statements on bound C++ objects against the same statements on objects bound by hand,
 * and an inherited method against the class's own. SetUp puts two objects of each kind into a new
 * Lua state as globals, and Binding builds one loop for each of the two it is to compare. The
 * registrations at the end name these objects as text, so the names must match the globals that
 * SetUp sets.
 */
#include "platform/binding/Class.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Describe.h"
#include "support/Measure.h"

namespace ferro {
namespace {

constexpr int kCallsARun = 10'000;

class Counter : public FerroBehaviour {
    FERRO_OBJECT(Counter, FerroBehaviour);

public:
    void Add(double amount) { total += amount; }
    double total = 0;
};

class Child : public Counter {
    FERRO_OBJECT(Child, Counter);
};

class Grandchild : public Child {
    FERRO_OBJECT(Grandchild, Child);
};

// Three levels below Counter and without members of its own, so a call of Add on it has to be
// resolved through its bases.
class GreatGrandchild : public Grandchild {
    FERRO_OBJECT(GreatGrandchild, Grandchild);
};

FERRO_DESCRIBE(Counter) {}
FERRO_DESCRIBE(Child) {}
FERRO_DESCRIBE(Grandchild) {}
FERRO_DESCRIBE(GreatGrandchild) {}

// The same two members as one would bind them by hand, each in its fastest form.
int AddByHand(lua_State* L) {
    *static_cast<double*>(luaL_checkudata(L, 1, "WithMethod")) += luaL_checknumber(L, 2);
    return 0;
}

int IndexByHand(lua_State* L) {
    const double total = *static_cast<double*>(luaL_checkudata(L, 1, "WithVariable"));
    // With no result returned, Lua reads nil for any other name.
    if (std::string_view(luaL_checkstring(L, 2)) != "total") return 0;
    lua_pushnumber(L, total);
    return 1;
}

// Takes the value of `__index` from the stack.
void SetHandWrittenObject(lua_State* L, const char* type, const char* global) {
    // The userdata is the bare double, which is why the hand-written functions cast its address
    // straight to `double*`.
    new (lua_newuserdata(L, sizeof(double))) double(0);
    luaL_newmetatable(L, type);
    // The stack now holds the value, the userdata and the metatable, so -3 is the value. Setting
    // the field, the metatable and the global takes off the copy, the metatable and the userdata
    // in turn, and the last pop removes the value itself.
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, global);
    lua_pop(L, 1);
}

void SetUp(LuaState& lua) {
    lua.BeginModule();
    Class<Counter>(lua, "Counter").Function<&Counter::Add>("Add").Variable<&Counter::total>("total");
    // Each class names its base, which is registered before it.
    Class<Child, Counter>(lua, "Child");
    Class<Grandchild, Child>(lua, "Grandchild");
    Class<GreatGrandchild, Grandchild>(lua, "GreatGrandchild");
    lua.EndModule();
    lua.GetGlobals().Set("bound", GameObject::Create()->AddComponent<Counter>());
    lua.GetGlobals().Set("heir", GameObject::Create()->AddComponent<GreatGrandchild>());

    lua_State* L = lua.GetMainThread();
    // With a table as `__index`, Lua finds the method without calling into C. The variable below
    // needs a function, since its value changes.
    lua_newtable(L);
    lua_pushcfunction(L, AddByHand);
    lua_setfield(L, -2, "Add");
    SetHandWrittenObject(L, "WithMethod", "methodByHand");
    lua_pushcfunction(L, IndexByHand);
    SetHandWrittenObject(L, "WithVariable", "variableByHand");
}

void Binding(benchmark::State& state, const char* statement, const char* ours, const char* baseline) {
    // Declared before the functions taken from it, so it is destroyed after them.
    LuaState lua;
    SetUp(lua);
    const auto loopOver = [&](const char* object) {
        // For the first registration this gives `local o = bound return function() for i = 1,
        // 10000 do o:Add(1) end end`. The object is a local outside the function, so the loop does
        // not look up a global each time.
        const auto source =
            fmt::format("local o = {} return function() for i = 1, {} do {} end end", object, kCallsARun, statement);
        return LuaFunction(lua.DoString(source)->at(0));
    };
    const LuaFunction ourLoop = loopOver(ours);
    const LuaFunction baselineLoop = loopOver(baseline);
    CompareWithBaseline(state, ourLoop, baselineLoop);

    const int luaBytes = lua_gc(lua.GetMainThread(), LUA_GCCOUNTB, 0);
    state.counters["allocations"] = static_cast<double>(CountAllocations(ourLoop));
    state.counters["lua_bytes"] = lua_gc(lua.GetMainThread(), LUA_GCCOUNTB, 0) - luaBytes;
}

BENCHMARK_CAPTURE(Binding, MethodAgainstHandWritten, "o:Add(1)", "bound", "methodByHand");
BENCHMARK_CAPTURE(Binding, VariableAgainstHandWritten, "local t = o.total", "bound", "variableByHand");
// Both sides go through the binding here, so the ratio shows what inheritance adds.
BENCHMARK_CAPTURE(Binding, InheritedAgainstOwn, "o:Add(1)", "heir", "bound");

}  // namespace
}  // namespace ferro
