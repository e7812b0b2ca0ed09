#pragma once

namespace ferro {

class LuaState;

/// Publishes the whole script interface. Each class has a registration, `<Class>Wrap::Register`, in the folder of its
/// area.
class LuaBinder {
public:
    /// Once a state, before any game script runs.
    static void Bind(LuaState& lua);
};

}  // namespace ferro
