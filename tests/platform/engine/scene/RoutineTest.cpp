/*
 * Checks in which frame a routine resumes after each kind of wait, and how it ends. Mark adds the
 * current frame number to gMarks, so the list is a timeline; the tests clear it first because they
 * share it.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Probe.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using testing::ElementsAre;

struct Flag : Operation {
    bool IsDone() const override { return raised; }
    bool raised = false;
};

std::vector<int> gMarks;

void Mark() {
    gMarks.push_back(Time::GetFrameCount());
}

Handle<Probe> MakeOwner() {
    return GameObject::Create()->AddComponent<Probe>();
}

Routine MarkAfter(int frames) {
    co_await Frames(frames);
    Mark();
}

Routine WaitForEverything(std::shared_ptr<Flag> flag, RoutineHandle other) {
    Mark();
    co_await NextFrame();
    Mark();
    co_await EndOfFrame();
    Mark();
    co_await Seconds(1);
    Mark();
    co_await MarkAfter(2);
    co_await flag;
    Mark();
    co_await other;
    Mark();
}

TEST(Routine, ResumesWhenEachWaitIsOver) {
    gMarks.clear();
    Time::SetStep(0.1);
    Time::SetTimeScale(2);
    const auto flag = std::make_shared<Flag>();
    const Handle<Probe> owner = MakeOwner();
    const RoutineHandle routine = owner->StartRoutine(WaitForEverything(flag, owner->StartRoutine(MarkAfter(15))));
    RunFrames(10);
    flag->raised = true;
    RunFrames(10);
    // A frame lasts 0.1 times 2 seconds, so Seconds(1) takes five, from 1 to 6, and MarkAfter(2)
    // ends at 8. The flag raised after frame 10 is seen in 11. The other routine marks 15 and its
    // waiter goes on in the same frame.
    EXPECT_THAT(gMarks, ElementsAre(0, 1, 1, 6, 8, 11, 15, 15));
    EXPECT_FALSE(routine.IsRunning());
}

// The routine's state holds a copy of the pointer, so the use count falls back to 1 only once that
// state is freed.
Routine MarkForEver(std::function<void()> insideStep, std::shared_ptr<int> /*held*/) {
    while (true) {
        co_await NextFrame();
        insideStep();
        Mark();
    }
}

TEST(Routine, FinishesTheStepThatEndsIt) {
    RoutineHandle routine;
    Handle<Probe> owner;
    const std::function<void()> endings[] = {
        [&] { routine.Stop(); },
        [&] { DestroyImmediate(owner); },
        [&] { DestroyImmediate(owner->GetGameObject()); },
        [&] { owner->GetGameObject().SetActive(false); },
    };
    for (const auto& ending : endings) {
        const auto held = std::make_shared<int>();
        gMarks.clear();
        owner = MakeOwner();
        routine = owner->StartRoutine(MarkForEver(ending, held));
        RunFrames(3);
        // The ending runs before Mark, so a single mark shows that the step was finished and that
        // none followed.
        EXPECT_EQ(gMarks.size(), 1);
        EXPECT_EQ(held.use_count(), 1);
    }
}

Routine OutliveFailure() {
    // The inner routine's failure is logged and not passed on, so this one resumes and marks frame
    // 1.
    co_await MarkForEver(ThrowMissingObject, nullptr);
    Mark();
}

TEST(Routine, FailureEndsOnlyTheRoutineThatFailed) {
    gMarks.clear();
    const LogCapture log;
    MakeOwner()->StartRoutine(OutliveFailure());
    MakeOwner()->StartRoutine(MarkAfter(2));
    RunFrames(3);
    EXPECT_THAT(gMarks, ElementsAre(1, 2));
    EXPECT_EQ(log.Errors().size(), 1);
}

}  // namespace
}  // namespace ferro
