/*
 * Sends loads to a worker and brings their results back to the main thread, where a posted look
 * runs them within a time budget. mPending counts the loads whose result has not yet been run, and
 * while there are any, one look at a time stays posted. The worker and the main thread meet only
 * in mResults, under mMutex.
 */
#include "platform/engine/content/BackgroundLoading.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

using Clock = std::chrono::steady_clock;

LoadingPriority gPriority = LoadingPriority::Normal;

// The comparisons also place values between the named ones: 3 counts as Normal and gets 10 ms.
std::chrono::milliseconds FrameBudget() {
    using namespace std::chrono_literals;
    if (gPriority >= LoadingPriority::High) return 50ms;
    if (gPriority >= LoadingPriority::Normal) return 10ms;
    return gPriority == LoadingPriority::BelowNormal ? 4ms : 2ms;
}

class Loader {
public:
    Loader() {
        Application::Stopped().SubscribeForever([this] {
            // The worker stops first, so it cannot add a result after the list is cleared. A look
            // that is still posted then finds nothing pending and posts no other.
            mWorker.Stop();
            mResults.clear();
            mPending = 0;
        });
    }

    void Run(std::function<BackgroundLoading::Finish()> work) {
        ++mPending;
        mWorker.Post([this, work = std::move(work)] {
            // Starts as a function that does nothing, not as an empty one: if the work throws, a
            // result still arrives, so mPending falls and TakeResults does not take it for the end
            // of the list.
            BackgroundLoading::Finish finish = [] {};
            Guarded("background load", [&] { finish = work(); });
            const std::scoped_lock lock(mMutex);
            mResults.push_back(std::move(finish));
        });
        LookAgainNextFrame();
    }

private:
    void LookAgainNextFrame() {
        if (mPending > 0 && !std::exchange(mLookPosted, true)) MainThread::Post([this] { TakeResults(); });
    }

    void TakeResults() {
        // Cleared first, so that a load asked for by one of these results can post the next look;
        // the call at the end then adds no second one.
        mLookPosted = false;
        const bool stepped = Time::GetStep().has_value();
        // With all the work done, the results a frame takes do not depend on the worker's speed.
        if (stepped) mWorker.WaitUntilIdle();

        const Clock::time_point deadline = Clock::now() + FrameBudget();
        // Counted first: what these results ask for in turn belongs to a later frame.
        for (size_t count = mPending; count > 0; --count) {
            const BackgroundLoading::Finish finish = NextResult();
            if (!finish) break;
            --mPending;
            Guarded("background load", finish);
            // Checked after a result has run, so a slow one cannot hold up loading for good. With
            // 10 ms and results of 6 ms each, two run, and the rest wait for the next frame.
            if (!stepped && Clock::now() >= deadline) break;
        }
        LookAgainNextFrame();
    }

    BackgroundLoading::Finish NextResult() {
        const std::scoped_lock lock(mMutex);
        if (mResults.empty()) return {};
        BackgroundLoading::Finish finish = std::move(mResults.front());
        mResults.pop_front();
        return finish;
    }

    Worker mWorker;
    std::mutex mMutex;
    std::deque<BackgroundLoading::Finish> mResults;  ///< The only member that the worker touches.
    size_t mPending = 0;
    bool mLookPosted = false;
};

}  // namespace

void BackgroundLoading::Run(std::function<Finish()> work) {
    Immortal<Loader>().Run(std::move(work));
}

LoadingPriority BackgroundLoading::GetPriority() {
    return gPriority;
}

void BackgroundLoading::SetPriority(LoadingPriority priority) {
    gPriority = priority;
}

}  // namespace ferro
