/*
 * Keeps the state of one clock, which BeginFrame advances once a frame; NextFixedStep then pays
 * off the fixed steps that the frame has added, one for each call that returns true. Unscaled time
 * is the real time noted at the start of the frame, and game time is the sum of the capped and
 * scaled frame times. A stepped clock moves the real time base itself, where the wall clock would
 * be added to it.
 */
#include "platform/engine/base/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace ferro {
namespace {

constexpr float kShortestInterval = 0.0001f;
constexpr float kLongestInterval = 10;
constexpr float kLargestTimeScale = 100;
constexpr int kMostFixedStepsAFrame = 10'000;
// Steps such as 0.02 have no exact binary form; without this slack a frame of that length would miss its fixed step.
constexpr double kFixedStepSlack = 1e-6;

const auto gStart = std::chrono::steady_clock::now();

// Real time is gRealTimeBase, plus the wall clock unless the clock is stepped.
std::atomic<bool> gStepped = false;
std::atomic<double> gRealTimeBase = 0;
std::atomic<int> gFrameCount = 0;

struct Clock {
    double step = 0;
    double time = 0, deltaTime = 0;
    double unscaledTime = 0, unscaledDeltaTime = 0;
    double fixedTimeOwed = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1 / 3.f;
    bool insideFixedStep = false;
} gClock;

double WallTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
}

// Clamping alone would let NaN through, since it compares false with both bounds. A time scale of
// 250 is stored as 100, and one of -1 as 0.
void SetWithin(float& field, float value, float lowest, float highest) {
    if (!std::isnan(value)) field = std::clamp(value, lowest, highest);
}

}  // namespace

float Time::GetTime() {
    return static_cast<float>(gClock.time);
}

double Time::GetTimeAsDouble() {
    return gClock.time;
}

float Time::GetDeltaTime() {
    return gClock.insideFixedStep ? gClock.fixedDeltaTime : static_cast<float>(gClock.deltaTime);
}

float Time::GetUnscaledTime() {
    return static_cast<float>(gClock.unscaledTime);
}

float Time::GetUnscaledDeltaTime() {
    return static_cast<float>(gClock.unscaledDeltaTime);
}

float Time::GetRealTime() {
    return static_cast<float>(GetRealTimeAsDouble());
}

double Time::GetRealTimeAsDouble() {
    return gRealTimeBase + (gStepped ? 0 : WallTime());
}

int Time::GetFrameCount() {
    return gFrameCount;
}

float Time::GetTimeScale() {
    return gClock.timeScale;
}

float Time::GetFixedDeltaTime() {
    return gClock.fixedDeltaTime;
}

float Time::GetMaximumDeltaTime() {
    return gClock.maximumDeltaTime;
}

void Time::SetTimeScale(float scale) {
    SetWithin(gClock.timeScale, scale, 0, kLargestTimeScale);
}

void Time::SetFixedDeltaTime(float seconds) {
    SetWithin(gClock.fixedDeltaTime, seconds, kShortestInterval, kLongestInterval);
}

void Time::SetMaximumDeltaTime(float seconds) {
    SetWithin(gClock.maximumDeltaTime, seconds, kShortestInterval, kLongestInterval);
}

// The new base is worked out while gStepped still tells how real time was counted. On the way back
// to the wall clock real time does not jump: at 12 s, with the wall at 30 s, the base becomes -18,
// and -18 + 30 is 12 again.
void Time::SetStep(std::optional<double> seconds) {
    // A stepped clock goes on from the last frame, so that a run does not depend on how long its start took.
    gRealTimeBase = seconds ? gClock.unscaledTime : GetRealTimeAsDouble() - WallTime();
    gStepped = seconds.has_value();
    gClock.step = seconds.value_or(0);
}

// The flag decides, not the step, because a step of 0 is a valid one that holds the clock.
std::optional<double> Time::GetStep() {
    return gStepped ? std::optional(gClock.step) : std::nullopt;
}

void Time::Reset() {
    gClock = Clock();
    gStepped = false;
    // gStart never changes, so a base of minus the wall time is what brings real time back to 0.
    gRealTimeBase = -WallTime();
    gFrameCount = 0;
}

void Time::BeginFrame() {
    ++gFrameCount;
    // Must come before real time is read below, so that this frame already includes its step.
    if (gStepped) gRealTimeBase += gClock.step;
    const double now = GetRealTimeAsDouble();
    const double elapsed = gStepped ? gClock.step : now - gClock.unscaledTime;

    gClock.unscaledTime = now;
    gClock.unscaledDeltaTime = elapsed;
    // The cap applies before the scale: after a hang of 2 s, with the maximum at 1/3 s and a scale
    // of 2, game time moves on by 2/3 s. A stepped frame is not capped, as it has to advance by
    // its exact step.
    gClock.deltaTime = (gStepped ? elapsed : std::min<double>(elapsed, gClock.maximumDeltaTime)) * gClock.timeScale;
    gClock.time += gClock.deltaTime;
    // Bounds the fixed steps of one frame. With a fixed step of 0.0001 s and a scale of 100, a
    // frame of 1/3 s would owe some 333,000 steps; the debt is cut to 1 s, which is 10,000.
    gClock.fixedTimeOwed =
        std::min<double>(gClock.fixedTimeOwed + gClock.deltaTime, gClock.fixedDeltaTime * kMostFixedStepsAFrame);
}

// What is left over carries into the next frame: 0.05 s owed at a step of 0.02 gives true twice,
// then false with 0.01 s still owed. Call it until it returns false, since only that call ends the
// fixed step for GetDeltaTime.
bool Time::NextFixedStep() {
    gClock.insideFixedStep = gClock.fixedTimeOwed + kFixedStepSlack >= gClock.fixedDeltaTime;
    if (gClock.insideFixedStep) gClock.fixedTimeOwed -= gClock.fixedDeltaTime;
    return gClock.insideFixedStep;
}

}  // namespace ferro
