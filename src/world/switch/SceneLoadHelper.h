#pragma once

#include "assets/batch/WWWLoaderBatch.h"
#include "platform/binding/LuaValue.h"
#include "world/switch/SceneLoadTask.h"

namespace ferro {

/// Moves the world to another map by the tasks that the scripts choose, a pass over them each frame.
/// A task that fails is logged and the switch goes on, so every switch ends unless another takes its place.
class SceneLoadHelper {
public:
    /// The names under which the next switch asks for the navigation data and for the placement list.
    std::string CurrentSceneData;
    std::string CurrentSceneComponent;

    static SceneLoadHelper& Instance();

    /// `tasksMask` lists SceneLoadTask::TaskIndex numbers. The first pass runs inside this call; `onComplete` is called
    /// in a later frame, and never if another switch begins first.
    void SwitchScene(std::string sceneName, const LuaTable& tasksMask, LuaFunction onComplete);
    bool IsSceneSwitching() const { return isSceneSwitching; }
    /// As the last switch with that step has left it.
    SceneLoadTask::TaskState GetTaskStateByIndex(uint32_t taskIndex) const;

private:
    friend class SceneSwitchSteps;

    using TaskList = std::vector<SceneLoadTask::Pointer>;

    void AbandonRunningSwitch();
    TaskList GenTasks(const LuaTable& tasksMask);
    /// The place of the latest task with that step; null when there never was one.
    SceneLoadTask::Pointer* FindTask(SceneLoadTask::TaskIndex index);

    Routine SwitchSceneCtrl(TaskList tasks);
    /// False when a script began another switch inside it.
    static bool RunPass(TaskList& tasks);
    void EndSwitch();
    void EmptyDustbin();

    std::string lastScene;
    std::string currentScene;
    bool isSceneSwitching = false;
    LuaFunction onSwitchSceneComplete;
    RoutineHandle switchSceneController;
    TaskList sceneSwitchingTasks;
    TaskList taskDic;  ///< The latest task of each kind.
    /// These keep the bundles of a switch open until it ends.
    std::vector<Handle<WWWLoaderBatch>> batchDustbin;
    Handle<GameObject> mInstalledRoot;  ///< By the running switch.
};

}  // namespace ferro
