#pragma once

#include <optional>

namespace ferro {

/// The clocks, in seconds. Game time is scaled and stands still within a frame; real time is neither.
/// Main thread only, except for GetRealTime and GetFrameCount.
class Time {
public:
    static float GetTime();
    static double GetTimeAsDouble();
    /// Game time since the last frame; the fixed step while one runs.
    static float GetDeltaTime();
    static float GetUnscaledTime();
    static float GetUnscaledDeltaTime();
    /// Since the program started.
    static float GetRealTime();
    static double GetRealTimeAsDouble();
    /// 1 in the first frame.
    static int GetFrameCount();

    static float GetTimeScale();
    static float GetFixedDeltaTime();
    /// The most that one frame adds to game time, before scaling.
    static float GetMaximumDeltaTime();
    /// These keep their value in a range that the loop can work with, and ignore NaN.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);

    /// With a step, each frame advances game time and real time by exactly that much; 0 holds both.
    /// Without one they follow the wall clock.
    static void SetStep(std::optional<double> seconds);
    static std::optional<double> GetStep();

    /// Back to how the program began: frame 0, no time passed, the usual scale and steps, the wall clock. The test
    /// programs call it between tests; it stays here because real time and the frame count may be read on any thread
    /// meanwhile, so they are set back in place, not replaced as a whole.
    static void Reset();

private:
    friend class FrameLoop;

    static void BeginFrame();
    /// True, and inside a fixed step, while game time is ahead of the fixed steps taken.
    static bool NextFixedStep();
};

}  // namespace ferro
