#include "support/ScriptApiState.h"

#include "core/LuaScriptMgr.h"
#include "support/ProcessState.h"

namespace ferro::test {

void AddScriptApiSteps() {
    static const bool added = [] {
        // A second bind into the same state is refused, and scripts of one test must not see globals of another.
        ProcessState::AfterEachTest("the script state", [] { LuaScriptMgr::Shutdown(); });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
