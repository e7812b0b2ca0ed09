/*
 * Runs a scene switch as a coroutine over a list of tasks. SwitchScene first clears away a switch
 * that is still running, then stores the new names and callback, builds the tasks from the
 * script's numbers and starts the controller. Each frame RunPass gives every remaining task a
 * chance to start its next step and removes the completed ones; when none is left, EndSwitch
 * resets the state and calls the script. taskDic outlives the switch, so that states can still be
 * asked for.
 */
#include "world/switch/SceneLoadHelper.h"

#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/content/SceneLoader.h"
#include "shell/device/TDevice.h"
#include "world/map2d/Scene2DLoadManager.h"
#include "world/switch/SceneSwitchSteps.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

using TaskIndex = SceneLoadTask::TaskIndex;

// The tasks that waitsForMap refers to. A failed one no longer counts once its last step has
// ended, so a failure does not block the waiting tasks.
bool IsLoadingMap(const SceneLoadTask::Pointer& task) {
    return !task->IsCompleted() && (task->FindStep(TaskIndex::REQUEST_FERRO_SCENE_PREFAB) ||
                                    task->FindStep(TaskIndex::REQUEST_SCENE_OBSTACLE_CONFIG) ||
                                    task->FindStep(TaskIndex::REQUEST_SCENE_COMPONENT_CONFIG));
}

}  // namespace

SceneLoadHelper& SceneLoadHelper::Instance() {
    return Immortal<SceneLoadHelper>();
}

void SceneLoadHelper::SwitchScene(std::string sceneName, const LuaTable& tasksMask, LuaFunction onComplete) {
    if (std::exchange(isSceneSwitching, true)) {
        BLog::LogWarning(
            "[CSKeyPath] [SwitchScene] Switch Scene Was Call Before The Last Call Ends : attemp to switch to "
            "scene[{0}], "
            "force to complete[{1}]",
            sceneName, lastScene);
        // Must come before the fields below are overwritten, since it works on the old switch's
        // tasks, controller and root.
        AbandonRunningSwitch();
    }
    BLog::Log("[CSKeyPath] [SwitchScene] Change Scene Begin: scene[{0}]", sceneName);
    BLog::Log("Used Memory : {0}", TDevice::GetInstance().GetUsedMemory());
    Scene2DLoadManager::GetInstance().ResetTileCache();
    BackgroundLoading::SetPriority(LoadingPriority::High);
    lastScene = std::exchange(currentScene, sceneName);
    Scene2DLoadManager::GetInstance().LoadingSceneName = std::move(sceneName);
    onSwitchSceneComplete = std::move(onComplete);
    sceneSwitchingTasks = GenTasks(tasksMask);

    // A script may begin yet another switch inside the first pass, and then that one's controller is the one to keep.
    const RoutineHandle controller = ClientRoot::StartCoroutineFunc(SwitchSceneCtrl(sceneSwitchingTasks));
    if (controller.IsRunning()) switchSceneController = controller;
}

void SceneLoadHelper::AbandonRunningSwitch() {
    ClientRoot::StopCoroutineFunc(switchSceneController);
    SceneLoader::CancelPendingLoads();
    for (const SceneLoadTask::Pointer& task : sceneSwitchingTasks) {
        // The list here still holds the completed tasks, because the controller erases from its
        // own copy. The mark tells callbacks that arrive later to release what they get.
        task->isAbandoned = true;
        task->results = {};
    }
    EmptyDustbin();
    Scene2DLoadManager::GetInstance().DiscardUnnotedRoot(std::exchange(mInstalledRoot, {}));
}

// With the mask {2, 3, 8}, 2 makes the prefab task, 3 is found to be a step of it and is passed
// over, and 8 makes the download task. The mask {3} alone works only if an earlier switch has made
// that task; otherwise 3 is unknown.
SceneLoadHelper::TaskList SceneLoadHelper::GenTasks(const LuaTable& tasksMask) {
    if (!tasksMask) BLog::LogWarning("[CSKetPath] [SwitchScene] Task Mask Type Invalid, Lua Table Expected.");
    const int length = tasksMask.GetLength();
    if (tasksMask && length == 0) BLog::LogWarning("[CSKetPath] [SwitchScene] Did Not Regist Any Switch Scene Task.");

    TaskList tasks;
    for (int key = 1; key <= length; ++key) {
        const std::optional<int32_t> number = ParseInt(tasksMask[key].ToString());
        if (!number) {
            BLog::LogError("[CSKetPath] [SwitchScene] Task Mask ID Type Invalid, Number Expected.");
            return {};
        }
        // A second step stands for its task only once that task has been made.
        SceneLoadTask::Pointer* known = FindTask(TaskIndex{*number});
        if (known && std::ranges::count(tasks, *known) > 0) continue;
        // A fresh task replaces the old one instead of resetting it, because a late callback may
        // still hold the old one and must see its abandoned mark.
        const SceneLoadTask::Pointer task =
            SceneSwitchSteps::CreateTask(known ? (*known)->steps.front().Index : TaskIndex{*number});
        if (!task) {
            BLog::LogWarning("[CSKeyPath] [SwitchScene] Attemp to regist an unknown task.TaskIndex[{0}]",
                             TaskIndex{*number});
            continue;
        }
        (known ? *known : taskDic.emplace_back()) = task;
        tasks.push_back(task);
    }
    return tasks;
}

// The pointer leads into taskDic, so it holds only until that list grows.
SceneLoadTask::Pointer* SceneLoadHelper::FindTask(TaskIndex index) {
    const auto found =
        std::ranges::find_if(taskDic, [&](const auto& task) { return task->FindStep(index) != nullptr; });
    return found == taskDic.end() ? nullptr : &*found;
}

SceneLoadTask::TaskState SceneLoadHelper::GetTaskStateByIndex(uint32_t taskIndex) const {
    for (const SceneLoadTask::Pointer& task : taskDic) {
        if (const SceneLoadTask::Step* step = task->FindStep(static_cast<TaskIndex>(taskIndex))) return step->State;
    }
    if (taskIndex != 0) BLog::LogWarning("[CSKeyPath] Attemp to get task state with an Unknow Task Index!");
    return SceneLoadTask::TaskState::UNKNOWN;
}

Routine SceneLoadHelper::SwitchSceneCtrl(TaskList tasks) {
    do {
        if (!RunPass(tasks)) co_return;
        // Waits even after the last task, so that the script's callback comes in a later frame
        // also when the list was empty from the start.
        co_await NextFrame();
    } while (!tasks.empty());
    EndSwitch();
}

bool SceneLoadHelper::RunPass(TaskList& tasks) {
    // Goes over a copy, because completed tasks are erased from the list on the way. The map check
    // reads the shrinking list, so a waiting task can start in the same pass in which the last map
    // task before it ends.
    for (const SceneLoadTask::Pointer& task : TaskList(tasks)) {
        if (!task->waitsForMap || std::ranges::none_of(tasks, IsLoadingMap)) SceneLoadTask::Exec(task);
        // During the first pass the controller's handle is not stored yet, so a nested switch
        // cannot stop this routine by it; the mark ends it instead.
        if (task->isAbandoned) return false;
        if (!task->IsCompleted()) continue;
        if (task->OnTaskComplete) task->OnTaskComplete(*task, task->HasSucceeded());
        task->results = {};
        std::erase(tasks, task);
    }
    return true;
}

void SceneLoadHelper::EndSwitch() {
    EmptyDustbin();
    // The state is reset before the callback runs, so a switch begun inside the callback does not
    // count as an interruption and does not discard the root just installed.
    isSceneSwitching = false;
    switchSceneController = {};
    mInstalledRoot = {};
    TerrainHelper::RestoreLoadingPriority();

    const LuaFunction callback = std::exchange(onSwitchSceneComplete, {});
    BLog::Log("[CSKeyPath] [SwitchScene] Engine Tasks End: Call Lua.Callback Func is {0}",
              callback ? "not null." : "null.");
    callback();
}

void SceneLoadHelper::EmptyDustbin() {
    for (const Handle<WWWLoaderBatch> batch : std::exchange(batchDustbin, {})) WWWLoaderBatch::Release(batch);
}

}  // namespace ferro
