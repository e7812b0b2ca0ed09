#pragma once

#include "platform/engine/content/Bundle.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// One task of a scene switch: a few steps, of which the controller starts at most one a frame. A step that has been
/// started runs until someone calls Finish, perhaps frames later.
class SceneLoadTask {
public:
    /// The numbers of the steps. The scripts name a task by any of its steps.
    enum class TaskIndex {
        NONE = 0,
        LOAD_EMPTY_SCENE = 1,
        REQUEST_FERRO_SCENE_PREFAB = 2,
        LOAD_FERRO_SCENE_PREFAB = 3,
        REQUEST_SCENE_OBSTACLE_CONFIG = 4,
        LOAD_SCENE_OBSTACLE_CONFIG = 5,
        REQUEST_SCENE_COMPONENT_CONFIG = 6,
        LOAD_SCENE_COMPONENT_CONFIG = 7,
        DOWNLOAD_SCENE_RESOURCES = 8,
        UNLOAD_LAST_SCENE_RESOURCES = 9,
        REQUEST_SPECIAL_SCENE_PREFAB = 10,
        LOAD_SPECIAL_SCENE_PREFAB = 11,
    };

    enum class TaskState { UNKNOWN = -200, PENDING = -100, BEGIN = 0, SUCCESS = 100, FAILED = 200 };

    using Pointer = std::shared_ptr<SceneLoadTask>;

    struct Step {
        TaskIndex Index;
        void (*Exec)(const Pointer& task);
        TaskState State = TaskState::PENDING;
    };

    /// What a step leaves for the next, and for the completion.
    struct Results {
        std::string name;
        Ref<Bundle> bundle;
        Handle<GameObject> root;
    };

    const char* Name;
    std::vector<Step> steps;
    void (*OnTaskComplete)(SceneLoadTask& task, bool isSuccess) = nullptr;
    /// Whether it holds back until the root, the navigation data and the placement list of its switch are done with.
    bool waitsForMap = false;

    Results results;
    size_t curStepIndex = 0;
    /// Its switch gave way to another: what it still waits for is only released.
    bool isAbandoned = false;

    /// Starts the current step, if that is pending.
    static void Exec(const Pointer& task);
    /// Ends the current step and moves to the next.
    void Finish(TaskState state);

    bool IsCompleted() const { return curStepIndex == steps.size(); }
    bool HasSucceeded() const { return steps.back().State == TaskState::SUCCESS; }
    /// Null when it has no such step.
    const Step* FindStep(TaskIndex index) const;
};

/// The enumerator's name, or the digits of a number that has none.
std::string ToString(SceneLoadTask::TaskIndex index);

}  // namespace ferro
