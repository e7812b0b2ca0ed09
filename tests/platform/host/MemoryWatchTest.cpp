/*
 * Sets a MemoryWatch thresholds that the real machine is sure to fail or to meet, and counts the
 * low-memory signals that reach a subscriber. The tests run frames while they wait, and limit the
 * wait by wall time.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Application.h"
#include "platform/host/MemoryWatch.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kMoreThanAnyMachineHas = int64_t{1} << 60;

class MemoryWatchTest : public testing::Test {
protected:
    /// Runs frames for a while of wall time, in which a signal that is not due could come.
    static void Play(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) RunFrames(1);
    }

    int signals = 0;
    Subscription counter = Application::LowMemory().Subscribe([this] { ++signals; });
    LogCapture log;
};

TEST_F(MemoryWatchTest, SignalsOnceAsTheMachineRunsShortAndAgainOnlyAfterItHasRecovered) {
    MemoryWatch watch({.lowBytes = kMoreThanAnyMachineHas, .checkPeriod = 20ms, .recovery = 200ms});
    EXPECT_TRUE(RunUntil([&] { return signals > 0; }, 5s));
    // This outlasts both the 20 ms check period, about fifteen times over, and the recovery time
    // of 200 ms, so a signal repeated while memory is still short would show in the count.
    Play(300ms);
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(log.Has("The machine is short of memory"));

    watch.SetLowBytes(0);
    EXPECT_TRUE(RunUntil([&] { return log.Has("Memory has recovered"); }, 5s));
    watch.SetLowBytes(kMoreThanAnyMachineHas);
    EXPECT_TRUE(RunUntil([&] { return signals == 2; }, 5s));
}

TEST_F(MemoryWatchTest, StaysQuietWhileThereIsEnough) {
    {
        MemoryWatch watch({.lowBytes = 1, .checkPeriod = 20ms, .recovery = 200ms});
        Play(300ms);
    }
    // Gives a signal still under way when the watch was destroyed a frame to arrive in.
    RunFrames(1);
    EXPECT_EQ(signals, 0);
}

}  // namespace
}  // namespace ferro
