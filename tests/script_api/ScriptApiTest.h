#pragma once

#include "script_api/LuaBinder.h"
#include "support/ScriptTest.h"

namespace ferro {

/// A ScriptTest with the whole script interface registered.
class ScriptApiTest : public ScriptTest {
protected:
    ScriptApiTest() { LuaBinder::Bind(lua); }
};

}  // namespace ferro
