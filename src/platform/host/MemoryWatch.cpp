#include "platform/host/MemoryWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Threads.h"
#include "platform/host/Machine.h"

namespace ferro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPressureFile = "/proc/pressure/memory";
/// Tasks that stall for memory 150 ms in a window of 2 s. Without privileges a window must be a multiple of 2 s.
constexpr std::string_view kPressureTrigger = "some 150000 2000000";
constexpr double kDefaultLowMiB = 256;
constexpr int64_t kMiB = 1 << 20;

int OpenPressureTrigger() {
    const int file = open(kPressureFile, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return -1;
    // The kernel takes the text with its terminating zero.
    if (write(file, kPressureTrigger.data(), kPressureTrigger.size() + 1) < 0) {
        EngineLog::Info("Memory pressure is not reported here ({}); available memory is read instead",
                        std::strerror(errno));
        close(file);
        return -1;
    }
    return file;
}

int64_t ToBytes(double mebibytes) {
    constexpr double kMostMiB = static_cast<double>(INT64_MAX / kMiB);
    return mebibytes > 0 ? static_cast<int64_t>(std::min(mebibytes, kMostMiB) * kMiB) : 0;
}

}  // namespace

MemoryWatch::MemoryWatch(Limits limits)
    : mLimits(limits), mLowBytes(limits.lowBytes), mPressure(OpenPressureTrigger()), mWake(eventfd(0, EFD_CLOEXEC)) {
    // Without a way to wake it, the thread could not be joined.
    if (mWake < 0) {
        EngineLog::Error("The machine's memory cannot be watched: {}", std::strerror(errno));
        return;
    }
    mThread = std::thread([this] { Run(); });
}

MemoryWatch::~MemoryWatch() {
    if (mThread.joinable()) {
        const uint64_t one = 1;
        // An eventfd's counter takes this at once.
        [[maybe_unused]] const ssize_t written = write(mWake, &one, sizeof one);
        mThread.join();
    }
    if (mWake >= 0) close(mWake);
    if (mPressure >= 0) close(mPressure);
}

void MemoryWatch::Run() {
    bool inShortage = false;
    Clock::time_point lastShort;
    for (bool pressed = false; Wait(pressed);) {
        const int64_t available = Machine::GetAvailableMemory();
        const int64_t low = mLowBytes;
        // No figure at all is no shortage, and neither is a stall alone: the kernel stalls tasks to reclaim its cache
        // while plenty is available, and it counts the stalls of every program, also of one held to a limit of its own.
        if (available <= 0 || available >= low) {
            if (inShortage && Clock::now() - lastShort >= mLimits.recovery) {
                inShortage = false;
                EngineLog::Info("Memory has recovered: {} MiB available", available / kMiB);
            }
            continue;
        }
        lastShort = Clock::now();
        if (std::exchange(inShortage, true)) continue;
        EngineLog::Warning("The machine is short of memory: {} MiB available, {} MiB wanted{}", available / kMiB,
                           low / kMiB, pressed ? ", and tasks stall for it" : "");
        MainThread::Post([] { Application::LowMemory().Emit(); });
    }
}

bool MemoryWatch::Wait(bool& pressed) {
    pollfd waits[] = {{mWake, POLLIN, 0}, {mPressure, POLLPRI, 0}};
    const nfds_t count = mPressure >= 0 ? 2 : 1;
    if (poll(waits, count, static_cast<int>(mLimits.checkPeriod.count())) < 0 && errno != EINTR) {
        EngineLog::Error("The memory watch cannot wait: {}", std::strerror(errno));
        return false;
    }
    if (waits[0].revents) return false;
    pressed = waits[1].revents & POLLPRI;
    if (waits[1].revents & (POLLERR | POLLNVAL)) {
        EngineLog::Warning("Memory pressure is no longer reported; available memory is still read");
        close(std::exchange(mPressure, -1));
    }
    return true;
}

void MemoryWatch::StartForDesktop() {
    static std::unique_ptr<MemoryWatch> watch;
    if (watch) return;
    const double lowMiB = Settings::Get("host")["lowMemoryMiB"].AsDouble(kDefaultLowMiB, 0);
    watch = std::make_unique<MemoryWatch>(Limits{.lowBytes = ToBytes(lowMiB)});
    Application::Stopped().SubscribeForever([] { watch.reset(); });
}

}  // namespace ferro
