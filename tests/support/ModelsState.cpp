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
        ProcessState::AfterEachTest("model registry", ModelDataManager::DropInstance);
        // The previews film models, so they end first.
        ProcessState::AfterEachTest("previews", AvatarManager::DropInstance);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
