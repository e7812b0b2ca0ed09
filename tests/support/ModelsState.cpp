#include "support/ModelsState.h"

#include "models/AnimManager.h"
#include "models/ModelDataManager.h"
#include "models/preview/AvatarManager.h"
#include "support/FxState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/UpdateState.h"

namespace ferro::test {

void AddModelsSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Models);
        AddUpdateSteps();
        AddFxSteps();
        KeptValues::Keep("the models' counters", ModelDataManager::mIdCount, AnimManager::AnimEventId);
        // Before the scene goes, so that the models end as the runtime ends them.
        ProcessState::RenewAfterEachTest<std::unique_ptr<ModelDataManager>>("model registry");
        // The previews film models, so they end first.
        ProcessState::RenewAfterEachTest<std::unique_ptr<AvatarManager>>("previews");
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
