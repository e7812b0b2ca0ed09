#include "support/ScriptApiState.h"

#include "assets/loaders/SpineLoader.h"
#include "core/LuaScriptMgr.h"
#include "models/ModelDataManager.h"
#include "net/NetManager.h"
#include "support/AssetsState.h"
#include "support/CoreState.h"
#include "support/EngineState.h"
#include "support/ModelsState.h"
#include "support/NetState.h"
#include "support/ProcessState.h"
#include "support/ShellState.h"
#include "support/UpdateState.h"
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
        // Registered before the lower layers' steps, so that it runs after them: the scripts outlive the objects they
        // hold, as they do when the client quits. A second bind into the same state is refused, and scripts of one
        // test must not see the globals of another.
        ProcessState::AfterEachTest("the script state", [] { LuaScriptMgr::Shutdown(); });
        AddEngineSteps();
        // The update's steps bring the network's and the core's before their own, so that the resource service starts
        // afresh before the core puts back the hooks that it noted, which are those that the service gave at its
        // making.
        AddUpdateSteps();
        AddAssetsSteps();
        AddCoreSteps();
        AddNetSteps();
        AddShellSteps();
        AddModelsSteps();
        AddWorldSteps();
        ProcessState::AfterEachTest("the world that the scripts steer", PutBackWorld);
        ProcessState::AfterEachTest("the models that the scripts left", DestroyModels);
        ProcessState::AfterEachTest("the skeletons' loader", SpineLoader::StartAfresh);
        // Scripts know connections by their numbers, which count from 1 in a new process.
        ProcessState::AfterEachTest("the scripts' connections", [] { NetManager::GetInstance().StartAfresh(); });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
