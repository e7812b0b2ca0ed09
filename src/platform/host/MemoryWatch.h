#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace ferro {

/// Watches the machine's memory from a thread of its own, and emits Application::LowMemory at the start of a frame when
/// the machine runs short: once as it crosses into shortage, and again only after it has been out of it for a while.
/// Shortage is available memory below a limit. Where the kernel reports that tasks stall for memory (Linux's pressure
/// trigger), a stall makes the watch read the figure at once. Destroying the watch wakes and joins its thread.
class MemoryWatch {
public:
    struct Limits {
        /// Less available memory than this, in bytes, is a shortage.
        int64_t lowBytes = 0;
        /// How often the available memory is read.
        std::chrono::milliseconds checkPeriod = std::chrono::seconds(1);
        /// How long the machine must be out of shortage to count as recovered.
        std::chrono::milliseconds recovery = std::chrono::seconds(10);
    };

    explicit MemoryWatch(Limits limits);
    MemoryWatch(const MemoryWatch&) = delete;
    ~MemoryWatch();

    /// From any thread; counts from the next check.
    void SetLowBytes(int64_t lowBytes) { mLowBytes = lowBytes; }

    /// The desktop's own watch, by the setting "host.lowMemoryMiB"; it ends when the application stops.
    static void StartForDesktop();

private:
    void Run();
    /// Whether the pressure trigger fired since the last wait; false when the watch is to end.
    bool Wait(bool& pressed);

    const Limits mLimits;
    std::atomic<int64_t> mLowBytes;
    /// The watch's thread owns the first.
    int mPressure = -1;
    int mWake = -1;
    std::thread mThread;
};

}  // namespace ferro
