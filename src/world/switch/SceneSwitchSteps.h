/*
 * Declares the steps of a scene load as static functions that get the task as an argument, so the
 * class itself holds no state between them. CreateTask picks a task by its first step, and the
 * completion functions take the task with either a success flag or the batch that arrived.
 */
#pragma once

#include "assets/batch/SingleBundle.h"
#include "world/switch/SceneLoadTask.h"

namespace ferro {

/// What the tasks of SceneLoadHelper do.
class SceneSwitchSteps {
public:
    /// The task that begins with that step; null when none does.
    static SceneLoadTask::Pointer CreateTask(SceneLoadTask::TaskIndex firstStep);

private:
    using Task = SceneLoadTask::Pointer;

    // Describes one bundle to fetch. `what` and `cachedWarning` only point at their text, which
    // must outlive the request, and `pathOf` is a plain function pointer, so a lambda with
    // captures does not fit.
    struct BundleRequest {
        std::string_view what;
        std::string name;
        std::string (*pathOf)(std::string_view name);
        SingleBundle::Delivery delivery = SingleBundle::Delivery::Immediate;
        bool isCached = false;
        const char* cachedWarning = nullptr;
    };

    static void LoadEmptyScene(const Task& task);
    static void RequestFerroScenePrefab(const Task& task);
    static void LoadFerroScenePrefab(const Task& task);
    static void OnRequestAndLoadFerroScenePrefabComplete(SceneLoadTask& task, bool isSuccess);
    static void RequestSceneObstacleConfig(const Task& task);
    static void LoadSceneObstacleConfig(const Task& task);
    static void OnRequestAndLoadSceneObstacleComplete(SceneLoadTask& task, bool isSuccess);
    static void RequestSceneComponentConfig(const Task& task);
    static void LoadSceneComponentConfig(const Task& task);
    static void DownloadSceneResources(const Task& task);
    static void UnloadLastSceneResouces(const Task& task);
    static void RequestSpecialScenePrefab(const Task& task);
    static void LoadSpecialScenePrefab(const Task& task);

    static void Request(const Task& task, const BundleRequest& request);
    static void OnBatchComplete(SceneLoadTask& task, Handle<WWWLoaderBatch> batch, std::string name);
    // Takes the task by value, because a routine that outlives the call could be left with a
    // dangling reference.
    static Routine LoadLevelAsync(Task task);
    static void OnExtraBundleComplete(SceneLoadTask& task, Handle<WWWLoaderBatch> batch);
};

}  // namespace ferro
