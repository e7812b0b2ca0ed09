#include "support/ScriptApiState.h"

#include "core/LuaScriptMgr.h"
#include "support/EngineState.h"
#include "support/ModelsState.h"
#include "support/ProcessState.h"

namespace ferro::test {

void AddScriptApiSteps() {
    static const bool added = [] {
        // Registered before the lower layers' steps, so that it runs after them: the scripts outlive the objects they
        // hold, as they do when the client quits. A second bind into the same state is refused, and scripts of one
        // test must not see the globals of another.
        ProcessState::AfterEachTest("the script state", [] { LuaScriptMgr::Shutdown(); });
        AddEngineSteps();
        AddModelsSteps();
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
