/*
 * Steps the frame loop by hand, for a count, for one odd-length frame, or until a condition holds.
 */
#include "support/Frames.h"

#include <thread>

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::RunFrame();
}

void RunFrameOf(double seconds) {
    const std::optional<double> usualStep = Time::GetStep();
    Time::SetStep(seconds);
    FrameLoop::RunFrame();
    Time::SetStep(usualStep);
}

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is asked before the deadline, so one that already holds succeeds even with
        // a limit of zero.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        RunFrameOf(0);
    }
    return true;
}

}  // namespace ferro
