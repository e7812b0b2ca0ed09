#include "update/store/BusyPatience.h"

#include <algorithm>
#include <thread>

#include "core/BLog.h"
#include "platform/engine/base/Application.h"

namespace ferro {
namespace {

/// Short enough that a stop request ends a wait at once, as a person sees it.
constexpr std::chrono::milliseconds kStep(10);

}  // namespace

void BusyPatience::Renew() {
    const std::scoped_lock lock(mLock);
    mLeft = mTotal;
}

bool BusyPatience::WaitAMoment() {
    std::chrono::nanoseconds step{};
    {
        const std::scoped_lock lock(mLock);
        // The program is to end: the next frame must come, and with it the quit.
        if (Application::GetExitCode()) mLeft = {};
        step = std::min<std::chrono::nanoseconds>(kStep, mLeft);
        if (step <= std::chrono::nanoseconds::zero()) return false;
        mLeft -= step;
    }
    std::this_thread::sleep_for(step);
    return true;
}

void HeldWatch::MarkHeld() {
    if (mHeld.exchange(true)) return;
    BLog::LogWarning("[KeyPath] Another process holds {0}; this start waits for it no more", mName);
}

}  // namespace ferro
