/*
 * Holds the steps of the switch tasks and the table that groups them into tasks. A typical task
 * requests a bundle in one step and uses it in the next, passing name, bundle and root along in
 * its results; the completion then hands these to the map loader or the terrain. Steps that wait
 * for a bundle, a level or a download return at once and are finished by a callback. Such
 * callbacks hold the task itself, and those that receive bundles check first whether its switch
 * was abandoned.
 */
#include "world/switch/SceneSwitchSteps.h"

#include "assets/FerroInterfaceAdapter.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/scene/Template.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIInput.h"
#include "world/map2d/Scene2DLoadManager.h"
#include "world/switch/SceneLoadHelper.h"
#include "world/switch/SceneLoadManager.h"
#include "world/switch/ScenePurge.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

using enum SceneLoadTask::TaskIndex;
using enum SceneLoadTask::TaskState;

constexpr const char* kRequestEnd = "[CSKeyPath] [SwitchScene] Request Bundle End.Bundle: {0}";
constexpr const char* kRequestBroke =
    "[CSKeyPath] [SwitchScene] Request Bundle End Unexpectedly.This might cause dead loop!";
constexpr const char* kPrefabLoadBegin = "[CSKeyPath] [SwitchScene] Load Bundle Begin.Bundle: {0}";
constexpr const char* kConfigLoadBegin = "[CSKeyPath] [SwitchScene] Load Bundle Begin.Bundle:{0}";
constexpr const char* kConfigLoadEnd = "[CSKeyPath] [SwitchScene] Load Bundle End.Bundle: {0}";

SceneLoadHelper& Switch() {
    return SceneLoadHelper::Instance();
}

Scene2DLoadManager& Loader() {
    return Scene2DLoadManager::GetInstance();
}

std::string Label(std::string_view what, std::string_view name) {
    return fmt::format("{}[{}]", what, name);
}

// Opens a load step. False, with the step failed, when the request before it left no bundle.
bool BeginLoad(SceneLoadTask& task, const char* beginFormat, const std::string& label) {
    BLog::Log(beginFormat, label);
    // A failed request still moves the task on to its load step, which ends up here without a
    // bundle. Failing this step too matters, since the task's success is read from its last step.
    if (task.results.bundle) return true;
    BLog::LogError("[CSKeyPath] [SwitchScene] Load Bundle Failed.Reason: got empty arg from last step.Bundle: {0}",
                   label);
    task.Finish(FAILED);
    BLog::LogError("[CSKeyPath] [SwitchScene] Load Bundle End Unexpectedly.Reason: got error args.Bundle: {0}", label);
    return false;
}

}  // namespace

// Finds a kind by its first step only, so LOAD_FERRO_SCENE_PREFAB gives null; GenTasks translates
// a later step beforehand if it can. The result is a copy with all its steps pending.
SceneLoadTask::Pointer SceneSwitchSteps::CreateTask(SceneLoadTask::TaskIndex firstStep) {
    const SceneLoadTask kinds[] = {
        {"LoadEmptyScene", {{LOAD_EMPTY_SCENE, LoadEmptyScene}}},
        {"RequestAndLoadFerroScenePrefab",
         {{REQUEST_FERRO_SCENE_PREFAB, RequestFerroScenePrefab}, {LOAD_FERRO_SCENE_PREFAB, LoadFerroScenePrefab}},
         OnRequestAndLoadFerroScenePrefabComplete},
        {"RequestAndLoadSceneObstacleConfig",
         {{REQUEST_SCENE_OBSTACLE_CONFIG, RequestSceneObstacleConfig},
          {LOAD_SCENE_OBSTACLE_CONFIG, LoadSceneObstacleConfig}},
         OnRequestAndLoadSceneObstacleComplete},
        {"RequestAndLoadSceneComponentConfig",
         {{REQUEST_SCENE_COMPONENT_CONFIG, RequestSceneComponentConfig},
          {LOAD_SCENE_COMPONENT_CONFIG, LoadSceneComponentConfig}}},
        {.Name = "DownloadSceneResources",
         .steps = {{DOWNLOAD_SCENE_RESOURCES, DownloadSceneResources}},
         .waitsForMap = true},
        {.Name = "UnloadLastSceneResources",
         .steps = {{UNLOAD_LAST_SCENE_RESOURCES, UnloadLastSceneResouces}},
         .waitsForMap = true},
        {"RequestAndLoadSpecialScenePrefab",
         {{REQUEST_SPECIAL_SCENE_PREFAB, RequestSpecialScenePrefab},
          {LOAD_SPECIAL_SCENE_PREFAB, LoadSpecialScenePrefab}}},
    };
    for (const SceneLoadTask& kind : kinds) {
        if (kind.steps.front().Index == firstStep) return std::make_shared<SceneLoadTask>(kind);
    }
    return nullptr;
}

// The request step that the bundle tasks share. It ends at once for an empty name or for cached
// data, and otherwise when the batch arrives.
void SceneSwitchSteps::Request(const Task& task, const BundleRequest& request) {
    const std::string label = Label(request.what, request.name);
    BLog::Log("[CSKeyPath] [SwitchScene] Request Bundle Begin.Bundle: {0}", label);
    if (request.name.empty()) {
        BLog::LogError("[CSKeyPath] [SwitchScene] Request Bundle Failed.Reason: empty scene name.Bundle: {0}", label);
        return task->Finish(FAILED);
    }
    if (request.isCached) {
        BLog::LogWarning(request.cachedWarning, label);
        // The completion looks the data up by this name, so it is needed although no bundle is
        // loaded. All the steps then succeed together, which skips the load step; that one would
        // fail without a bundle.
        task->results.name = request.name;
        while (!task->IsCompleted()) task->Finish(SUCCESS);
        return BLog::Log(kRequestEnd, label);
    }
    // The callback shares ownership of the task, so the task is still there when the batch arrives
    // after its switch has gone.
    SingleBundle::Load(label, request.pathOf(request.name), AssetPRI::DownloadPRI_Superlative, request.delivery,
                       [task, name = request.name](auto batch) { OnBatchComplete(*task, batch, name); });
}

void SceneSwitchSteps::OnBatchComplete(SceneLoadTask& task, Handle<WWWLoaderBatch> batch, std::string name) {
    // The dustbin may already belong to the next switch, so an abandoned task's batch is released
    // here instead of being kept there.
    if (task.isAbandoned) return WWWLoaderBatch::Release(batch);
    if (!WWWLoaderBatch::CheckBatchValid(batch)) {
        BLog::LogError("[CSKeyPath] [SwitchScene] Request Bundle Failed.Reason: batch invalid");
        BLog::LogError(kRequestBroke);
        return task.Finish(FAILED);
    }
    BLog::Log("[CSKeyPath] [SwitchScene] Request Bundle On Batch Complete.Task:[{0}]", task.Name);
    task.results = {std::move(name), SingleBundle::LoaderOf(batch).assetBundle()};
    task.Finish(SUCCESS);
    // The load step reads the bundle in a later pass, so the batch stays open until the switch
    // ends.
    Switch().batchDustbin.push_back(batch);
    BLog::Log(kRequestEnd, batch->GetBatchName());
}

// Leaving the old map

void SceneSwitchSteps::LoadEmptyScene(const Task& task) {
    BLog::Log("[CSKeyPath] [SwitchScene] Load Empty Scene Begin.");
    ScenePurge::ClearCaches();
    // Comes after the clearing, so that the report covers what is left.
    ScenePurge::ReportLeaks();
    if (UIInput::akeyboardtype == 0) {
        UIInput::selection = nullptr;
        const Handle<GameObject> selected = UICamera::GetSelectedObject();
        // Only a text field loses the focus; another selected object stays selected.
        if (selected && selected->GetComponent<UIInput>()) UICamera::SetSelectedObject(nullptr);
    }
    SceneLoader::Load(TerrainHelper::kLoadingScene);
    task->Finish(SUCCESS);
    BLog::Log("[CSKeyPath] [SwitchScene] Load Empty Scene End.");
}

// The task table makes this wait for the map's tasks, so the old map is unloaded after the new
// root and data have been dealt with.
void SceneSwitchSteps::UnloadLastSceneResouces(const Task& task) {
    BLog::Log("[CSKeyPath] [SwitchScene] Unload Last Scene Begin.");
    Loader().TryClearSceneConfigCache();
    ClientRoot::DoUnloadUnusedAssets(true);
    Loader().UnloadPreScene();
    task->Finish(SUCCESS);
    BLog::Log("[CSKeyPath] [SwitchScene] Unload Last Scene End.");
}

// The root of a 2D map

void SceneSwitchSteps::RequestFerroScenePrefab(const Task& task) {
    Request(task, {"ferro scene prefab", Switch().currentScene, MapPaths::GetFerroScenePrefabPath});
}

void SceneSwitchSteps::LoadFerroScenePrefab(const Task& task) {
    const std::string name = task->results.name;
    const std::string label = Label("ferro scene prefab", name);
    if (!BeginLoad(*task, kPrefabLoadBegin, label)) return;
    const Ref<Template> source = FerroInterfaceAdapter::Load<Template>(task->results.bundle, name);
    // The root stays in the results, from which the completion takes it.
    task->results.root = source ? source->Instantiate() : nullptr;
    if (!task->results.root) {
        BLog::LogError("[CSKeyPath] [SwitchScene] Load Bundle Failed.Reason: instantiate main asset failed.Bundle: {0}",
                       label);
        return task->Finish(FAILED);
    }
    task->Finish(SUCCESS);
    BLog::Log("[CSKeyPath] [SwitchScene] Load Bundle End.Bundle:ferro scene prefab [{0}]", name);
}

void SceneSwitchSteps::OnRequestAndLoadFerroScenePrefabComplete(SceneLoadTask& task, bool isSuccess) {
    const Handle<GameObject> root = task.results.root;
    if (isSuccess && root) {
        BLog::LogWarning("[CSKeyPath] OnRequestAndLoadFerroScenePrefabComplete CurSceneObj[{0}][{1}].", root->GetName(),
                         root->GetInstanceId());
        Scene2DLoadManager::PlaceSceneRoot(*root, task.results.name);
    } else {
        BLog::LogWarning("[CSKeyPath] [SwitchScene] Task RequestAndLoadFerroScenePrefab Failed.");
    }
    // Runs on failure too, and then sets a null root, so the loader does not go on with the old
    // map's.
    Loader().SetCurrentSceneRootObj(root);
    // Noted until the switch ends, so that a switch which takes over can discard this root.
    Switch().mInstalledRoot = root;
}

// Its navigation data

void SceneSwitchSteps::RequestSceneObstacleConfig(const Task& task) {
    const std::string& name = Switch().CurrentSceneData;
    Request(task, {.what = "scene obstacle config",
                   .name = name,
                   .pathOf = MapPaths::GetSceneObstacleConfigPath,
                   .isCached = Loader().GetSceneObstacleConfigFromCache(name) != nullptr,
                   .cachedWarning = "[CSKeyPath] [SwitchScene] SceneLoadTask End In Advance,Skipping Next Step.Reason: "
                                    "bundle was cached. Bundle: {0}"});
}

void SceneSwitchSteps::LoadSceneObstacleConfig(const Task& task) {
    const std::string& name = task->results.name;
    const std::string label = Label("scene obstacle config ", name);
    if (!BeginLoad(*task, kConfigLoadBegin, label)) return;
    // The wanted name can change while the bundle is on its way. This is only logged: the data is
    // cached under the name it was requested with, so it cannot pass for the other map's.
    if (name != Switch().CurrentSceneData) {
        BLog::LogWarning(
            "[CSKeyPath] [SwitchScene] Load Bundle Failed.Reason: attemp to load previous scene bundle.Bundle: {0}",
            label);
    }
    // Data that cannot be cached does not fail the step. The completion then finds nothing under
    // the name and reports it as missing.
    if (!Loader().AddSceneObstacleConfigToCache(name, task->results.bundle)) {
        BLog::LogWarning("[CSKeyPath] [SwitchScene] Load Bundle Failed.Reason: scene data is null.Bundle: {0}", label);
    }
    task->Finish(SUCCESS);
    BLog::Log(kConfigLoadEnd, label);
}

void SceneSwitchSteps::OnRequestAndLoadSceneObstacleComplete(SceneLoadTask& task, bool isSuccess) {
    if (!CommonConst::Enable2DMapPathAnalysis) return;
    if (!isSuccess) {
        BLog::LogWarning("[CSKeyPath] [SwitchScene] Task RequestAndLoadSceneObstacle Failed.");
        // Without its data the new map must not be walked by the navigation of the old one.
        return TerrainHelper::GetInstance().BlockNavigation();
    }
    // Serves the fresh and the cached case alike, since both leave the data in the cache and its
    // name in the results.
    switch (TerrainHelper::GetInstance().UseCachedNavigation(task.results.name)) {
        case TerrainHelper::Navigation::Missing:
            return BLog::LogWarning(
                "[CSKeyPath] [SwitchScene] Task RequestAndLoadSceneObstacle Failed.Reason: failed to get scene data "
                "[{0}]!!",
                task.results.name);
        // The data came, but it cannot be used, which the scripts learn from the state of the step that loaded it.
        case TerrainHelper::Navigation::Damaged: task.steps.back().State = FAILED; return;
        case TerrainHelper::Navigation::Used: return;
    }
}

// Its placement list

void SceneSwitchSteps::RequestSceneComponentConfig(const Task& task) {
    const std::string& name = Switch().CurrentSceneComponent;
    Request(task, {.what = "scene component config",
                   .name = name,
                   .pathOf = MapPaths::GetSceneComponentConfigPath,
                   .isCached = Loader().GetSceneComponentConfigFromCache(name) != nullptr,
                   .cachedWarning = "[CSKeyPath] [SwitchScene] SceneLoadTask Would End In Advance,Skipping Next "
                                    "Step.Reason: bundle was cached. Bundle: {0}"});
}

// This task has no completion: its work ends with the list in the cache, and whether the list
// could be added is not looked at here.
void SceneSwitchSteps::LoadSceneComponentConfig(const Task& task) {
    const std::string label = Label("scene component config ", task->results.name);
    if (!BeginLoad(*task, kConfigLoadBegin, label)) return;
    Loader().AddSceneComponentConfigToCache(task->results.name, task->results.bundle);
    task->Finish(SUCCESS);
    BLog::Log(kConfigLoadEnd, label);
}

// What a small package still lacks of it

void SceneSwitchSteps::DownloadSceneResources(const Task& task) {
    BLog::Log("[CSKeyPath] [SwitchScene] Download Scene Resources Begin.");
    // Holds the task, because it may run frames later. If the switch has been abandoned by then,
    // it only sets the state of a task that no controller runs any more.
    const auto end = [task](bool arrived, std::string_view info) {
        task->Finish(arrived ? SUCCESS : FAILED);
        BLog::Log("[CSKeyPath] [SwitchScene] Download Scene Resources End.{0}", info);
    };
    if (!ClientInfo::bSceneResDownload()) return end(true, "");
    if (WebGL_Confing::IsWebglRuntime) return end(true, "Info: webgl不需要更新.");
    // The files are listed only now because the task waits for the map's own tasks. A null result
    // means that the callback will never come, so the step must be ended here or the switch would
    // wait for it forever.
    if (!SceneDownload::Start(TerrainHelper::GetInstance().ListSceneFiles(),
                              [end](bool arrived) { end(arrived, ""); })) {
        end(true, "Info: no resources need to be updated.");
    }
}

// A map that is a whole scene

void SceneSwitchSteps::RequestSpecialScenePrefab(const Task& task) {
    Request(task, {"special scene prefab", Switch().currentScene, MapPaths::GetSceneFileBundle,
                   SingleBundle::Delivery::Queued});
}

void SceneSwitchSteps::LoadSpecialScenePrefab(const Task& task) {
    if (BeginLoad(*task, kPrefabLoadBegin, Label("special scene prefab", task->results.name))) {
        // The step stays begun while the coroutine and then the second bundle are under way;
        // OnExtraBundleComplete finishes it.
        ClientRoot::StartCoroutineFunc(LoadLevelAsync(task));
    }
}

Routine SceneSwitchSteps::LoadLevelAsync(Task task) {
    // Built before the wait, because abandoning the switch clears the results.
    const std::string extraName = SceneLoadManager::GetExtraName(task->results.name);
    const std::shared_ptr<Operation> load = FerroInterfaceAdapter::LoadLevelAsync(task->results.name);
    co_await load;
    // Nothing is held yet at this point, so leaving is enough; the second bundle is not even
    // requested.
    if (task->isAbandoned) co_return;

    BLog::Log("[CSKeyPath] [SwitchScene] Load Special Scene Extra Bundle Begin.Bundle: {0}", extraName);
    const std::string path = MapPaths::GetSceneFileBundle(extraName);
    SingleBundle::Load("LoadLevelAsync:" + path, path, AssetPRI::DownloadPRI_Superlative,
                       SingleBundle::Delivery::Queued, [task](auto batch) { OnExtraBundleComplete(*task, batch); });
}

void SceneSwitchSteps::OnExtraBundleComplete(SceneLoadTask& task, Handle<WWWLoaderBatch> batch) {
    if (task.isAbandoned) return WWWLoaderBatch::Release(batch);
    const std::string scene = task.results.name;
    // Kept before the outcome is known, so the batch is released at the end of the switch in both
    // cases.
    Switch().batchDustbin.push_back(batch);
    // Stricter than SceneLoadManager::LoadScene, which reports success without the template: here
    // the step fails, although the level itself has been loaded.
    if (SceneLoadManager::PlaceExtraObjects(scene, SingleBundle::LoaderOf(batch).assetBundle())) {
        task.Finish(SUCCESS);
        BLog::Log("[CSKeyPath] [SwitchScene] Load Special Scene Extra Bundle End.Bundle:special scene prefab [{0}]",
                  scene);
        return BLog::Log("[CSKeyPath] [SwitchScene] Load Bundle End.Bundle:special scene prefab [{0}]", scene);
    }
    task.Finish(FAILED);
    BLog::LogError(
        "[CSKeyPath] [SwitchScene] Request Special Scene Extra Bundle Failed.Reason: main asset loader "
        "invalid.Detail:[{0}]",
        "no template " + SceneLoadManager::GetExtraName(scene));
    BLog::LogError(kRequestBroke);
    BLog::LogError("[CSKeyPath] [SwitchScene] Load Bundle Failed.Bundle:special scene prefab [{0}]", scene);
}

}  // namespace ferro
