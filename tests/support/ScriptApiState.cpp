#include "support/ScriptApiState.h"

#include "assets/loaders/SpineLoader.h"
#include "models/ModelDataManager.h"
#include "support/ModelsState.h"
#include "support/ProcessState.h"
#include "support/WorldState.h"
#include "world/aoi/Aoi.h"
#include "world/map2d/Scene2DEffectManager.h"
#include "world/map2d/Scene2DLoadManager.h"
#include "world/switch/SceneLoadHelper.h"
#include "world/switch/SceneLoadManager.h"

namespace ferro::test {
namespace {

// Only the scripts reach these; they keep watchers, callbacks, the state of the last switch and the tiles of the last
// map for the whole run, and a switch whose routine the scene's end stopped would never end.
void PutBackWorld() {
    Aoi::GetInstance() = Aoi();
    SceneLoadHelper::Instance() = SceneLoadHelper();
    SceneLoadManager::GetInstance() = SceneLoadManager();
    Scene2DLoadManager::GetInstance() = Scene2DLoadManager();
    Scene2DEffectManager::GetInstance() = Scene2DEffectManager();
}

// Scripts make models and leave them; the registry lives for the run, and a scene key that is still taken is refused.
void DestroyModels() {
    ModelDataManager& registry = ModelDataManager::GetInstance();
    for (int id = 1; id <= ModelDataManager::mIdCount && registry.GetModelDataCount() > 0; ++id) {
        if (const Handle<ModelData> model = registry.GetModelData(id)) model->Destroy(false);
    }
}

}  // namespace

void AddScriptApiSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::ScriptApi);
        // Those of every layer below. Among them, the core's end the script state, into which a second bind is refused,
        // so that scripts of one test do not see the globals of another.
        AddModelsSteps();
        AddWorldSteps();
        ProcessState::AfterEachTest("the world that the scripts steer", PutBackWorld);
        ProcessState::AfterEachTest("the models that the scripts left", DestroyModels);
        ProcessState::RenewAfterEachTest<std::shared_ptr<SpineLoader::Kept>>("the skeletons' loader");
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
