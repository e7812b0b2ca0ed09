#include "support/ModelsState.h"

#include "core/CommonConst.h"
#include "models/ModelDataManager.h"
#include "support/FxState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"

namespace ferro::test {

void AddModelsSteps() {
    static const bool added = [] {
        AddFxSteps();
        KeptValues::Keep("CommonConst::ModelUseEmptyDummyGameObject", CommonConst::ModelUseEmptyDummyGameObject);
        KeptValues::Keep("CommonConst::OpenAnimationInstance", CommonConst::OpenAnimationInstance);
        KeptValues::Keep("ModelDataManager::mIdCount", ModelDataManager::mIdCount);
        // Before the scene goes, so that the models end as the runtime ends them.
        ProcessState::AfterEachTest("model registry", ModelDataManager::DropInstance);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
