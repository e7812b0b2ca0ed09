#include "support/WorldState.h"

#include "support/AssetsState.h"
#include "support/ProcessState.h"
#include "world/nav/MapInstance.h"

namespace ferro::test {

void AddWorldSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::World);
        AddAssetsSteps();
        ProcessState::AfterEachTest("the navigation map", [] { MapInstance::GetInstance().StartAfresh(); });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
