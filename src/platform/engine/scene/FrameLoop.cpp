/*
 * Runs the program frame by frame and shuts it down. RunFrame fixes the order in which callbacks,
 * routines, phase signals and disposal follow one another; Run repeats it and paces it against a
 * steady clock.
 */
#include "platform/engine/scene/FrameLoop.h"

#include <array>
#include <chrono>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/ComponentSchedule.h"
#include "platform/engine/scene/Disposal.h"
#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

// Sized by the last phase: Present is 4, so there are five signals. A phase added after Present
// would index past the end.
struct PhaseSignals : std::array<Signal<>, static_cast<size_t>(Phase::Present) + 1> {};

}  // namespace

Signal<>& FrameLoop::At(Phase phase) {
    return Immortal<PhaseSignals>()[static_cast<size_t>(phase)];
}

void FrameLoop::RunFrame() {
    Time::BeginFrame();
    At(Phase::Input).Emit();
    MainThread::RunPosted();

    while (Time::NextFixedStep()) ComponentSchedule::Run(Callback::FixedStep);
    ComponentSchedule::RunStarts();
    ComponentSchedule::Run(Callback::Frame);
    RoutineScheduler::Run(RoutineScheduler::Pass::Frame);
    At(Phase::Animation).Emit();
    At(Phase::Particles).Emit();

    // What this frame has made so far starts before it is first drawn.
    ComponentSchedule::RunStarts();
    ComponentSchedule::Run(Callback::LateFrame);
    At(Phase::Render).Emit();
    RoutineScheduler::Run(RoutineScheduler::Pass::EndOfFrame);
    At(Phase::Present).Emit();
    Disposal::Run();
}

int FrameLoop::Run(int frameLimit) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point due = Clock::now();
    for (int64_t frame = 0; !Application::GetExitCode() && (frameLimit <= 0 || frame < frameLimit); ++frame) {
        std::this_thread::sleep_until(due);
        RunFrame();
        // Without pacing, due stays in the past and the next sleep returns at once.
        if (Time::GetStep() || Application::TargetFrameRate <= 0) continue;
        // At 50 frames a second, a frame due at 0 ms that ends at 30 ms sets due to 30, not 20, so
        // lost time is not made up by a burst.
        due = std::max(due + Clock::duration(std::chrono::seconds(1)) / Application::TargetFrameRate, Clock::now());
    }
    return Application::GetExitCode().value_or(0);
}

void FrameLoop::Shutdown() {
    static bool hasRun = false;
    // Set before anything is emitted, so a Quitting handler that calls Shutdown again returns
    // here.
    if (std::exchange(hasRun, true)) return;
    Application::Quitting().Emit();
    Scene::Clear();
    RoutineScheduler::StopAll();
    Disposal::Run();
    Application::Stopped().Emit();
}

}  // namespace ferro
