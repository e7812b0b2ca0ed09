/*
 * Runs coroutines as routines that are stepped in two passes. A run keeps a stack of the routines
 * awaiting one another, and a step resumes the innermost until one records a wait or none is left.
 * The await_transform overloads turn what is awaited into such a wait, into a further routine on
 * the stack, or into going straight on. The scheduler holds the runs, steps those that are due and
 * drops the finished ones.
 */
#include "platform/engine/scene/Routine.h"

#include <vector>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"

namespace ferro {

/// One started routine: the function, the routines it is awaiting inside itself, and what the innermost waits for.
class RoutineRun final : public Operation {
public:
    struct Wait {
        RoutineScheduler::Pass pass = RoutineScheduler::Pass::Frame;
        int64_t frame = 0;
        double gameTime = 0;
        std::shared_ptr<const Operation> operation;
    };

    explicit RoutineRun(const Component* owner) : mOwner(owner) {}

    bool IsDone() const override { return mStopped || mCalls.empty(); }
    const Component* GetOwner() const { return mOwner; }

    void Enter(Routine routine) {
        // The promise needs its run before the first resume, because its awaits record their waits
        // there.
        routine.mFrame.promise().mRun = this;
        mCalls.push_back(std::move(routine));
    }

    void WaitFor(Wait wait) {
        mWait = std::move(wait);
        mWaiting = true;
    }

    bool IsDue(RoutineScheduler::Pass pass) const {
        // The sum of many frame times falls just short of a wait that they should fill exactly.
        constexpr double kSlack = 1e-6;
        // All conditions must hold, and unset ones pass at once. Seconds(0.5) awaited in frame 100
        // at time 10 is due from frame 101 on, once the time reaches 10.5 less the slack.
        return !IsDone() && mWait.pass == pass && Time::GetFrameCount() >= mWait.frame &&
               Time::GetTimeAsDouble() + kSlack >= mWait.gameTime && (!mWait.operation || mWait.operation->IsDone());
    }

    void Step() {
        mStepping = true;
        mWaiting = false;
        while (!IsDone() && !mWaiting) {
            // The handle is copied because awaiting another routine pushes onto mCalls, which may
            // move its elements.
            const std::coroutine_handle<> innermost = mCalls.back().mFrame;
            innermost.resume();
            // A routine that awaited another is suspended but not done, so it stays below the new
            // one and resumes when that is popped.
            if (innermost.done()) mCalls.pop_back();
        }
        mStepping = false;
        if (IsDone()) Stop();
    }

    void Stop() {
        mStopped = true;
        // A coroutine must not be destroyed while it executes, so a stop from inside only sets the
        // flag, and Step finishes the work after the resume returns.
        if (mStepping) return;
        mWait = {};
        // The destructors of a routine's locals may stop it again.
        for (auto calls = std::exchange(mCalls, {}); !calls.empty();) calls.pop_back();
    }

private:
    const Component* mOwner;
    std::vector<Routine> mCalls;
    Wait mWait;
    bool mWaiting = false;
    bool mStepping = false;
    bool mStopped = false;
};

namespace {

std::vector<std::shared_ptr<RoutineRun>>& Runs() {
    return Immortal<std::vector<std::shared_ptr<RoutineRun>>>();
}

int64_t FrameAfter(int count) {
    return int64_t{Time::GetFrameCount()} + count;
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    return mRun && !mRun->IsDone();
}

void RoutineHandle::Stop() const {
    // The copy keeps the run alive even if this handle is a local of the routine and dies with it.
    if (const std::shared_ptr<RoutineRun> run = mRun) run->Stop();
}

std::shared_ptr<const Operation> Routine::AsOperation(const RoutineHandle& routine) {
    return routine.mRun;
}

void Routine::promise_type::unhandled_exception() {
    Guarded("routine", [] { throw; });
}

Routine::Suspension Routine::promise_type::await_transform(Frames wait) {
    if (wait.count > 0) mRun->WaitFor({.frame = FrameAfter(wait.count)});
    // A stopped routine must suspend even for Frames(0), or it would run on past the stop.
    return {.goOn = wait.count <= 0 && !mRun->IsDone()};
}

Routine::Suspension Routine::promise_type::await_transform(Seconds wait) {
    mRun->WaitFor({.frame = FrameAfter(1), .gameTime = wait.seconds > 0 ? Time::GetTimeAsDouble() + wait.seconds : 0});
    return {.goOn = false};
}

Routine::Suspension Routine::promise_type::await_transform(EndOfFrame) {
    mRun->WaitFor({.pass = RoutineScheduler::Pass::EndOfFrame});
    return {.goOn = false};
}

Routine::Suspension Routine::promise_type::await_transform(std::shared_ptr<const Operation> operation) {
    const bool isOver = !operation || operation->IsDone();
    if (!isOver) mRun->WaitFor({.operation = std::move(operation)});
    return {.goOn = isOver && !mRun->IsDone()};
}

Routine::Suspension Routine::promise_type::await_transform(Routine&& part) {
    mRun->Enter(std::move(part));
    // No wait is recorded, so the loop in Step resumes the part at once, in the same frame.
    return {.goOn = false};
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner) {
    const auto run = std::make_shared<RoutineRun>(owner);
    // Listed before its first step, so that StopAllOf can find it even during that step.
    Runs().push_back(run);
    run->Enter(std::move(routine));
    run->Step();
    return RoutineHandle(run);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    // Indexed with the size read anew each turn, because stopping runs destructors that may start
    // routines and so grow the list.
    for (size_t i = 0; i < Runs().size(); ++i) {
        if (Runs()[i]->GetOwner() == &owner) Runs()[i]->Stop();
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < Runs().size(); ++i) Runs()[i]->Stop();
    Runs().clear();
}

void RoutineScheduler::Run(Pass pass) {
    // The count is fixed beforehand: a routine started during this pass has already taken its
    // first step in Start.
    for (size_t i = 0, count = Runs().size(); i < count; ++i) {
        if (Runs()[i]->IsDue(pass)) Runs()[i]->Step();
    }
    // Removal waits until the loop is over, so that the indices above stay valid.
    std::erase_if(Runs(), [](const auto& run) { return run->IsDone(); });
}

}  // namespace ferro
