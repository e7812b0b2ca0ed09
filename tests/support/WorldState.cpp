#include "support/WorldState.h"

#include "support/AssetsState.h"
#include "support/ProcessState.h"
#include "world/nav/MapInstance.h"

namespace ferro::test {

void AddWorldSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::World);
        AddAssetsSteps();
        // As the quit ends it, and then as before the first map.
        ProcessState::AfterEachTest("the navigation map", [] {
            MapInstance& map = MapInstance::GetInstance();
            map.OnDestroy();
            ProcessState::Renew<std::shared_ptr<MapInstance::Kept>>();
            map = MapInstance();
        });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
