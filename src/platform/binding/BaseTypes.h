#pragma once

namespace ferro {

class LuaState;

/// The classes that the binding itself needs: those of the module "System", and "FerroEngine.Object".
void RegisterBaseTypes(LuaState& lua);

}  // namespace ferro
