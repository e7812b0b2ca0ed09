#include "support/WorldState.h"

#include "support/EngineState.h"
#include "support/ProcessState.h"
#include "world/nav/MapInstance.h"

namespace ferro::test {

void AddWorldSteps() {
    static const bool added = [] {
        AddEngineSteps();
        ProcessState::AfterEachTest("the navigation map", [] { MapInstance::GetInstance().StartAfresh(); });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
