/*
 * Compares the scheduler's cost per finished bundle when many batches wait with the cost when few
 * do, and counts what a single tick allocates. Crowd holds the queue at a chosen length: the
 * completion callback lowers the pending count, and the next RunFrame creates batches until the
 * count is back at its target. Resize brings the queue to a new length outside the timing, and
 * only the RunFrame calls after it are timed.
 */
#include "assets/batch/BatchManager.h"
#include "core/CommonConst.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/Measure.h"

namespace ferro {
namespace {

constexpr int kMany = 10'000;
constexpr int kFew = 100;
constexpr int kFramesARun = 200;
constexpr int kSlots = 10;

/// Keeps a number of batches waiting, each for a bundle of its own.
class Crowd {
public:
    Crowd() {
        CommonConst::MaxConcurrentWWWCnt = kSlots;
        // A tenth more paths than can wait. At most 10,010 batches are pending, while a path comes
        // round again only after 10,999 others.
        for (int i = 0; i < kMany + kMany / 10; ++i) mPaths.push_back(mPackage.AddBundle(std::to_string(i), {}));
        BatchManager::isLoadingScene = [] { return true; };
    }

    ~Crowd() {
        // The callbacks capture `this`, so the object must not go before the last batch has called
        // back. With a target of zero, RunFrame creates no new ones meanwhile.
        mWanted = 0;
        while (mPending > 0) RunFrame();
    }

    void Resize(int waiting) {
        // The slots come on top, so 100 waiting means 110 pending.
        mWanted = waiting + kSlots;
        // One frame is enough to grow, since RunFrame fills the queue up at its start. To shrink,
        // frames go on until enough batches have completed.
        do RunFrame();
        while (mPending > mWanted);
    }

    void RunFrame() {
        BatchManager& manager = BatchManager::instance();
        for (; mPending < mWanted; ++mPending) {
            const auto onComplete = [this](Handle<WWWLoaderBatch> batch) {
                --mPending;
                WWWLoaderBatch::Release(batch);
            };
            const Handle<WWWLoaderBatch> batch = manager.CreateBatchLoader(onComplete, {}, true);
            manager.AddDependentLoaderToBatch(batch, mPaths[mNext++ % mPaths.size()], AssetPRI::DownloadPRI_Common);
            batch->CmpInsertElementToBatch();
        }
        RunFrames(1);
        // A tick frees one batch, and a frame ends one for each slot.
        for (int i = 1; i < kSlots; ++i) manager.OnLateUpdate();
    }

private:
    BundlePackage mPackage;
    std::vector<std::string> mPaths;
    size_t mNext = 0;
    int mPending = 0;
    int mWanted = 0;
};

void IdleSchedulerTick(benchmark::State& state) {
    BatchManager& manager = BatchManager::instance();
    BundlePackage package;
    const Handle<WWWLoaderBatch> batch = manager.CreateBatchLoader({});
    manager.AddDependentLoaderToBatch(batch, package.AddBundle("held", {}), AssetPRI::DownloadPRI_FromFile);
    batch->CmpInsertElementToBatch();
    // Gets the work that follows the insertion done before the timing starts.
    RunFrames(2);

    for (auto _ : state) manager.OnLateUpdate();
    state.counters["allocations"] = static_cast<double>(CountAllocations([&] { manager.OnLateUpdate(); }));
}
BENCHMARK(IdleSchedulerTick);

/// There is one scheduler, so the two sides take turns in it, and the change between them is not timed.
void SchedulerWithManyWaiting(benchmark::State& state) {
    Crowd crowd;
    const auto microsecondsABundle = [&](int waiting) {
        crowd.Resize(waiting);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesARun; ++i) crowd.RunFrame();
        const std::chrono::duration<double, std::micro> time = std::chrono::steady_clock::now() - start;
        // Counts one bundle for each slot and frame: 200 frames with 10 slots make 2000 bundles.
        return time.count() / (kFramesARun * kSlots);
    };

    // The largest double, so that the first result replaces it. Keeping the smallest of the runs
    // leaves out those that something else slowed down.
    double many = std::numeric_limits<double>::max();
    double few = many;
    for (auto _ : state) {
        few = std::min(few, microsecondsABundle(kFew));
        many = std::min(many, microsecondsABundle(kMany));
    }
    state.counters["ours_us"] = many;
    state.counters["baseline_us"] = few;
    state.counters["ratio"] = many / few;
}
BENCHMARK(SchedulerWithManyWaiting)->Iterations(5);

}  // namespace
}  // namespace ferro
