/*
 * Keeps, for each per-frame callback, a list of the running components whose type overrides it.
 * Components store their own positions in these lists, so Remove needs no search, but Run has to
 * update the positions as it closes gaps. Run passes over a component until RunStarts has moved it
 * to Started.
 */
#include "platform/engine/scene/ComponentSchedule.h"

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

// In the order of Callback.
constexpr std::array kPerFrame = {&Component::OnFixedStep, &Component::OnFrame, &Component::OnLateFrame};

struct Schedule {
    std::vector<Handle<Component>> unstarted;
    // A removal leaves a null, so that a walk under way keeps its place.
    std::array<std::vector<Component*>, kPerFrame.size()> lists;
};

}  // namespace

void ComponentSchedule::Add(Component& component) {
    Schedule& schedule = Immortal<Schedule>();
    // One that is enabled again after its OnStart is already Started and is not queued.
    if (component.mStage == Component::Stage::Created) schedule.unstarted.emplace_back(component);
    const TypeInfo& type = component.GetType();
    for (size_t kind = 0; kind < kPerFrame.size(); ++kind) {
        if (!type.Overrides(static_cast<Callback>(kind))) continue;
        component.mListPositions[kind] = static_cast<uint32_t>(schedule.lists[kind].size());
        schedule.lists[kind].push_back(&component);
    }
}

void ComponentSchedule::Remove(Component& component) {
    for (size_t kind = 0; kind < kPerFrame.size(); ++kind) {
        const uint32_t position = std::exchange(component.mListPositions[kind], Component::kNotListed);
        if (position != Component::kNotListed) Immortal<Schedule>().lists[kind][position] = nullptr;
    }
}

void ComponentSchedule::RunStarts() {
    auto& unstarted = Immortal<Schedule>().unstarted;
    // Goes by index and reads the size each round, because OnStart may enable further components;
    // they grow the vector and start in this same pass.
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Component* component = unstarted[i].Get();
        // A component enabled, disabled and enabled again before its start is queued twice; the
        // stage check skips the second entry.
        if (!component || !component->mRunning || component->mStage != Component::Stage::Created) continue;
        component->mStage = Component::Stage::Started;
        component->Invoke(&Component::OnStart);
    }
    unstarted.clear();
}

void ComponentSchedule::Run(Callback callback) {
    const auto kind = static_cast<size_t>(callback);
    auto& list = Immortal<Schedule>().lists.at(kind);
    // Gaps are closed on the way. What is enabled during the walk lies beyond `due` and waits for the next one.
    const size_t due = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = std::exchange(list[i], nullptr);
        if (!component) continue;
        // The position is updated before the callback, so a Remove during it clears the right
        // slot. In a list of A, null, C, C moves from 2 to 1 and the final size is 2.
        component->mListPositions[kind] = static_cast<uint32_t>(kept);
        list[kept++] = component;
        if (i < due && component->mStage == Component::Stage::Started) component->Invoke(kPerFrame[kind]);
    }
    list.resize(kept);
}

}  // namespace ferro
