#include "DriverSampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <span>
#include <string_view>

namespace ferro {
namespace {

constexpr long kIntervalNanoseconds = 250'000;
constexpr int kMaxSamples = 40'000;
constexpr std::string_view kDriverLibraries[] = {"_dri.so", "libgallium", "libLLVM", "libEGL", "libGL", "libglapi"};

/// Its innermost frames, which is enough to get from the C library to whoever called that.
using Stack = std::array<void*, 12>;

std::array<Stack, kMaxSamples> gSamples;
std::atomic<int> gSampleCount;

void TakeSample(int) {
    if (gSampleCount == kMaxSamples) return;
    Stack& stack = gSamples[gSampleCount++] = {};
    backtrace(stack.data(), static_cast<int>(stack.size()));
}

bool IsDriverCode(const void* address) {
    if (!address) return false;
    Dl_info library;
    // Code that belongs to no library is a shader that the driver has compiled.
    if (dladdr(address, &library) == 0) return true;
    const std::string_view file = library.dli_fname;
    return std::ranges::any_of(kDriverLibraries, [&](std::string_view name) { return file.find(name) != file.npos; });
}

}  // namespace

DriverSampler::DriverSampler() {
    TakeSample(0);  // The first one loads the unwinder, which a signal handler must not do.
    gSampleCount = 0;
    std::signal(SIGPROF, TakeSample);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGPROF;
    event._sigev_un._tid = gettid();
    timer_create(CLOCK_MONOTONIC, &event, &mTimer);
    const itimerspec period{{0, kIntervalNanoseconds}, {0, kIntervalNanoseconds}};
    timer_settime(mTimer, 0, &period, nullptr);
}

DriverSampler::~DriverSampler() {
    timer_delete(mTimer);
}

double DriverSampler::GetShareOutsideDriver() const {
    const std::span samples(gSamples.data(), gSampleCount);
    const auto outside =
        std::ranges::count_if(samples, [](const Stack& stack) { return std::ranges::none_of(stack, IsDriverCode); });
    return static_cast<double>(outside) / static_cast<double>(samples.size());
}

}  // namespace ferro
