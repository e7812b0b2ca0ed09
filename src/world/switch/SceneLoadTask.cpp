/*
 * Keeps the state of a task's steps. Exec starts the current step once, and Finish records its
 * outcome and moves on, whether it is called inside the step or frames later. A failed step does
 * not end the task; the next one still gets its turn.
 */
#include "world/switch/SceneLoadTask.h"

#include "platform/engine/base/EngineLog.h"

namespace ferro {

void SceneLoadTask::Exec(const Pointer& task) {
    if (task->IsCompleted()) return;
    Step& step = task->steps[task->curStepIndex];
    if (step.State != TaskState::PENDING) return;
    step.State = TaskState::BEGIN;
    const bool hasRun = Guarded(task->Name, [&] { step.Exec(task); });
    // A step may have called Finish before it broke off. Its state is then no longer BEGIN, and
    // another Finish would fail the next step instead.
    if (!hasRun && step.State == TaskState::BEGIN) task->Finish(TaskState::FAILED);
}

void SceneLoadTask::Finish(TaskState state) {
    if (!IsCompleted()) steps[curStepIndex++].State = state;
}

const SceneLoadTask::Step* SceneLoadTask::FindStep(TaskIndex index) const {
    const auto found = std::ranges::find(steps, index, &Step::Index);
    return found == steps.end() ? nullptr : &*found;
}

std::string ToString(SceneLoadTask::TaskIndex index) {
    constexpr std::array kNames = {
        "NONE",
        "LOAD_EMPTY_SCENE",
        "REQUEST_FERRO_SCENE_PREFAB",
        "LOAD_FERRO_SCENE_PREFAB",
        "REQUEST_SCENE_OBSTACLE_CONFIG",
        "LOAD_SCENE_OBSTACLE_CONFIG",
        "REQUEST_SCENE_COMPONENT_CONFIG",
        "LOAD_SCENE_COMPONENT_CONFIG",
        "DOWNLOAD_SCENE_RESOURCES",
        "UNLOAD_LAST_SCENE_RESOURCES",
        "REQUEST_SPECIAL_SCENE_PREFAB",
        "LOAD_SPECIAL_SCENE_PREFAB",
    };
    // A negative number becomes a huge one here, so -1 is printed as digits, just like 12.
    const auto number = static_cast<size_t>(index);
    return number < kNames.size() ? kNames[number] : std::to_string(static_cast<int>(index));
}

}  // namespace ferro
