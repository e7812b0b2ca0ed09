/*
 * Shares bundle loaders between batches, limits how many loads run at once, and spreads the
 * clean-up over frames. A caller creates a batch and adds paths to it; a path already known reuses
 * its loader, which counts the batch entries that hold it. A new load starts at once or waits in
 * the queue of its priority, and a load that ends makes way for waiters. A loader or batch whose
 * count falls to zero is put on a list, from which the late update returns it to its pool, unless
 * a caller asks for immediate release.
 */
#include "assets/batch/BatchManager.h"

#include <ranges>

#include "core/CommonConst.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr int kPoolMinimum = 5;
constexpr int kLoaderShrinkPoint = 200;
constexpr int kBatchShrinkPoint = 40;
constexpr size_t kExpectedLoaders = 200;
constexpr size_t kUnloadsEachFrame = 2;
constexpr int kQuietFramesAfterResume = 2;

Handle<BatchManager> gInstance;

bool IsHigh(AssetPRI priority) {
    return priority <= AssetPRI::DownloadPRI_High;
}

}  // namespace

FERRO_DESCRIBE(BatchManager) {}

// Creates the manager on first use, and again if the handle has gone empty.
BatchManager& BatchManager::instance() {
    if (!gInstance) {
        const Handle<GameObject> holder = GameObject::Create("BatchManager");
        holder->KeepAcrossScenes();
        gInstance = holder->AddComponent<BatchManager>();
    }
    return *gInstance;
}

void BatchManager::OnCreate() {
    mWWWAssetLoaderQueueTotalDict.reserve(kExpectedLoaders);
    mWWWLoaderPool.Initialize(kPoolMinimum, kLoaderShrinkPoint, GetGameObject(), "wwwLoader");
    mWWWLoaderBatchPool.Initialize(kPoolMinimum, kBatchShrinkPoint);
    mPauseSubscription = Application::PauseChanged().Subscribe([this](bool paused) { OnPauseChanged(paused); });
}

void BatchManager::OnDestroy() {
    // The subscription goes first, since its handler uses this object, and the batches go before
    // the loaders that they point to.
    mPauseSubscription.reset();
    mWWWLoaderBatchPool.Dispose();
    mWWWLoaderPool.Dispose();
}

void BatchManager::OnPauseChanged(bool paused) {
    BLog::Log("BatchManager: the application is paused: {0}", paused);
    if (!paused) mResumeFrameCount = Time::GetFrameCount();
}

// After a resume in frame 100, frames 100 and 101 still give false and 102 gives true. The late
// update holds unloading back by this.
bool BatchManager::CanBatchCallBack() const {
    if (Application::IsPaused()) return false;
    return !mResumeFrameCount || Time::GetFrameCount() - *mResumeFrameCount >= kQuietFramesAfterResume;
}

void BatchManager::SetLayoutLoadingAssetCnt(int count) {
    if (count >= 0) mLayoutLoadingAssetCnt = count;
}

void BatchManager::SetWwwDownloadingAssetCnt(int count) {
    if (count >= 0) mDownloadingAssetCnt = count;
}

void BatchManager::OnLateUpdate() {
    // The count starts afresh each frame. If it had reached its limit, waiters may have been held
    // back with no load left to wake them, so a call without a loader starts them again.
    if (std::exchange(mOneFrameCompleteWWWCount, 0) >= CommonConst::MaxOneFrameCompleteWWWCount) {
        OnOneWWWLoaderComplete(nullptr);
    }
    // At most one released batch from each list goes in a frame. Its loaders only lose a reference
    // here, and UnloadIdleLoaders may take them right after.
    for (const ReleasedBatches* released : {&mDownloadedBatchs, &mBatchLoaderQueue}) {
        if (!released->empty()) DestroyLoaderBatch(*released->begin()->second, false);
    }
    if (CanBatchCallBack()) UnloadIdleLoaders();
    CallQueuedBatchesBack();
}

// Loaders

Handle<WWWLoader> BatchManager::AddDependentLoaderToBatch(Handle<WWWLoaderBatch> batch, std::string_view assetUrl,
                                                          const std::vector<std::string>* dependes,
                                                          WWWLoader::LoadCompleteCallBackUpLayer onLoaderComplete,
                                                          AssetPRI priority, bool loadAllAfterSelfComplete) {
    if (!batch || dependes || assetUrl.empty()) return {};

    const auto known = mWWWAssetLoaderQueueTotalDict.find(assetUrl);
    // An entry whose loader is gone counts as new. Only a new loader takes the priority and the
    // flag of this call; one already known keeps its own.
    const bool isNew = known == mWWWAssetLoaderQueueTotalDict.end() || !known->second;
    const Handle<WWWLoader> loader = isNew ? CreateLoader(assetUrl, priority) : known->second;
    // Count and queue grow together, so a path added twice to one batch counts twice, and
    // DestroyLoaderBatch takes both off again. This comes before the callbacks, which could
    // otherwise find the loader unreferenced.
    loader->SetWWWLoaderRefCount(loader->WWWLoaderRefCount() + 1);
    batch->mDependentLoaderQueue.push_back(loader);

    if (loader->isDone()) {
        if (onLoaderComplete) Guarded("loader callback", [&] { onLoaderComplete(loader); });
        // Tested again because the callback may have released the batch.
        if (batch) batch->AfterEachLoaderCmpInvokeBatchCB();
        return loader;
    }
    loader->mJoined.push_back({batch, std::move(onLoaderComplete)});
    // Last, since the load may end inside the call, and its callbacks may ask for the same path.
    if (isNew) {
        loader->mLoadAllAfterSelfComplete = loadAllAfterSelfComplete;
        LoadResources(*loader);
    }
    return loader;
}

Handle<WWWLoader> BatchManager::CreateLoader(std::string_view path, AssetPRI priority) {
    const Handle<WWWLoader> loader = mWWWLoaderPool.RentObject();
    loader->mAssetUrl = path;
    loader->mPRIType = priority;
    loader->SetName(loader->mAssetUrl);
    mWWWAssetLoaderQueueTotalDict[loader->mAssetUrl] = loader;
    return loader;
}

// The url is the key of the table, so the entries are erased before the loader is unloaded and
// returned to the pool, which may hand it out for another path.
void BatchManager::DestoryLoader(WWWLoader& loader) {
    mIdleLoaders.erase(loader.GetInstanceId());
    mWWWAssetLoaderQueueTotalDict.erase(loader.url());
    loader.UnLoad(false);
    mWWWLoaderPool.GiveBackObject(loader.GetHashCode());
}

int BatchManager::ActiveLoadCount() const {
    if (mLoadingCount < mDownloadingAssetCnt) BLog::LogError("wwwAssetLoadingCnt is less than zero !!!");
    return mLoadingCount - mDownloadingAssetCnt;
}

void BatchManager::LoadResources(WWWLoader& loader) {
    // Downloads and layout loads don't use up the limit: with 12 loading, 2 of them downloading
    // and 3 for layouts, 7 are active. A high priority is measured against a limit of its own.
    const int active = ActiveLoadCount() - mLayoutLoadingAssetCnt;
    const AssetPRI priority = loader.assetPRIType();
    if (active < CommonConst::MaxConcurrentWWWCnt ||
        (IsHigh(priority) && active < CommonConst::MaxHighPriConcurrentWWWCnt)) {
        Start(loader);
    } else if (priority < AssetPRI::DownloadPRI_Max) {
        mWWWAssetLoaderQueueWaitList.at(static_cast<size_t>(priority)).emplace_back(loader);
    }
}

void BatchManager::Start(WWWLoader& loader) {
    // Count and stage are set before the load, which may end inside the call. Set afterwards, the
    // stage would overwrite Done with Loading.
    ++mLoadingCount;
    loader.mStage = WWWLoader::Stage::Loading;
    loader.LoadBundleRes();
}

// Without a loader nothing has finished, and the call just looks for waiters.
void BatchManager::OnOneWWWLoaderComplete(Handle<WWWLoader> finished) {
    if (finished) {
        --mLoadingCount;
        finished->mStage = WWWLoader::Stage::Done;
        NoteIdleness(*finished);
    }

    // A start that ends at once comes back here. It is served by the loop that is running, or thousands of missing
    // bundles would nest as deep.
    mFinishedWhileStarting = true;
    // A nested call leaves after setting the flag, which the running loop picks up.
    if (std::exchange(mStartingWaiters, true)) return;
    Guarded("start of a load", [this] {
        // The flag grants one attempt even without common room, so that an urgent waiter gets its
        // chance after each load that ends. Further attempts need room or another finished load.
        while (std::exchange(mFinishedWhileStarting, false) || HasRoomForCommonLoad()) {
            if (!StartMostUrgentWaiter()) break;
        }
    });
    // Has to be reached, or later calls would all return early and no waiter would start again.
    mStartingWaiters = false;
}

// The second condition bounds the waiters started in one frame, which loads that end at once could
// otherwise drive on without pause.
bool BatchManager::HasRoomForCommonLoad() const {
    return ActiveLoadCount() < CommonConst::MaxConcurrentWWWCnt &&
           mOneFrameCompleteWWWCount <= CommonConst::MaxOneFrameCompleteWWWCount;
}

bool BatchManager::StartMostUrgentWaiter() {
    for (std::deque<Handle<WWWLoader>>& waiters : mWWWAssetLoaderQueueWaitList) {
        while (!waiters.empty() && !waiters.front()) waiters.pop_front();
        if (waiters.empty()) continue;

        WWWLoader& loader = *waiters.front();
        // The most urgent waiter decides: if it has to stay, nothing less urgent overtakes it.
        // High priorities don't need common room.
        if (!IsHigh(loader.assetPRIType()) && !HasRoomForCommonLoad()) return false;
        ++mOneFrameCompleteWWWCount;
        // Removed before the start, which may end at once and come back to these queues.
        waiters.pop_front();
        Start(loader);
        return true;
    }
    return false;
}

// Keeps the idle list to loaders that are done and unreferenced. One that is requested again
// leaves it and is not unloaded.
void BatchManager::NoteIdleness(WWWLoader& loader) {
    if (loader.isDone() && loader.WWWLoaderRefCount() <= 0) {
        mIdleLoaders.try_emplace(loader.GetInstanceId(), loader);
    } else {
        mIdleLoaders.erase(loader.GetInstanceId());
    }
}

void BatchManager::UnloadIdleLoaders() {
    if (mIdleLoaders.empty()) return;
    // While a scene loads, the whole list may go in one frame; otherwise two loaders may. Those
    // that refuse to unload cost nothing.
    size_t budget = isLoadingScene && isLoadingScene() ? mIdleLoaders.size() : kUnloadsEachFrame;
    for (auto next = mIdleLoaders.begin(); next != mIdleLoaders.end() && budget > 0;) {
        const auto [id, loader] = *next;
        if (!loader) {
            mIdleLoaders.erase(id);
        } else if (loader->CanUnLoad()) {
            DestoryLoader(*loader);
            --budget;
        }
        // Destroying a loader erases its entry, so the walk goes on from the copied id and not
        // from the old iterator.
        next = mIdleLoaders.upper_bound(id);
    }
}

// Batches

Handle<WWWLoaderBatch> BatchManager::CreateBatchLoader(WWWLoaderBatch::BatchComplete onComplete,
                                                       WWWLoaderBatch::BatchNotFoundCallBack onNotFound,
                                                       bool immediateCallBack) {
    const Handle<WWWLoaderBatch> batch = mWWWLoaderBatchPool.RentObject();
    batch->miBatchID = mBatchTotalId;
    // Counts in unsigned, so that after the largest int the number wraps to the smallest instead
    // of overflowing.
    mBatchTotalId = static_cast<int>(static_cast<unsigned>(mBatchTotalId) + 1);
    batch->mArrival = ++mArrivals;
    batch->mBatchCompleteEvent = std::move(onComplete);
    batch->mBatchNotFoundEvent = std::move(onNotFound);
    batch->mImmediateCallBack = immediateCallBack;
    // The creator holds the first reference, so the batch stays until that is given up.
    batch->mBatchRefCount = 1;
    return batch;
}

BatchManager::ReleasedBatches& BatchManager::ReleasedListOf(const WWWLoaderBatch& batch) {
    return batch.mFinished ? mDownloadedBatchs : mBatchLoaderQueue;
}

void BatchManager::NoteRelease(WWWLoaderBatch& batch) {
    if (batch.BatchRefCount() <= 0) {
        ReleasedListOf(batch).try_emplace(batch.mArrival, batch);
    } else {
        ReleasedListOf(batch).erase(batch.mArrival);
    }
}

// Finishing changes the list that ReleasedListOf picks, so the batch leaves the old one under its
// old number first. With 7 as its number and the counter at 12, entry 7 is erased and the batch
// goes on as 13. A second call does nothing.
void BatchManager::RemoveToDownloadedBatchList(WWWLoaderBatch& batch) {
    if (std::exchange(batch.mFinished, true)) return;
    mBatchLoaderQueue.erase(batch.mArrival);
    batch.mArrival = ++mArrivals;
    NoteRelease(batch);
}

void BatchManager::AddToCallbackQueue(WWWLoaderBatch& batch) {
    // The flag keeps a batch from waiting in the queue twice.
    if (!std::exchange(batch.mInCallbackQueue, true)) mWaitCallBackBatchQueue.emplace_back(batch);
}

void BatchManager::CallQueuedBatchesBack() {
    for (int budget = CommonConst::BatchCallBackCntEachFrame; budget > 0 && !mWaitCallBackBatchQueue.empty();) {
        const Handle<WWWLoaderBatch> batch = mWaitCallBackBatchQueue.front();
        mWaitCallBackBatchQueue.pop_front();
        if (!batch) continue;
        --budget;
        // Cleared before the callback, which may then queue the batch again. Batches that have
        // vanished don't use up the budget.
        batch->mInCallbackQueue = false;
        batch->HandleBatchCompleteCallBack();
    }
}

void BatchManager::TryReleaseBatchImmediate(Handle<WWWLoaderBatch> batch) {
    if (batch && batch->BatchRefCount() <= 0) DestroyLoaderBatch(*batch, true);
}

void BatchManager::DestroyLoaderBatch(WWWLoaderBatch& batch, bool unloadAtOnce) {
    for (const Handle<WWWLoader> loader : batch.dependentLoaderQueue() | std::views::reverse) {
        if (!loader) continue;
        loader->SetWWWLoaderRefCount(loader->WWWLoaderRefCount() - 1);
        // A loader still at work is left alone even now; it becomes idle when its load ends, and
        // the late update unloads it.
        if (unloadAtOnce && loader->isDone() && loader->WWWLoaderRefCount() <= 0) DestoryLoader(*loader);
    }
    ReleasedListOf(batch).erase(batch.mArrival);

    // They go after the batch, since what they captured may release it once more as it is destroyed.
    const auto callbacks = std::pair(std::move(batch.mBatchCompleteEvent), std::move(batch.mBatchNotFoundEvent));
    mWWWLoaderBatchPool.GiveBackObject(batch.GetHashCode());
}

}  // namespace ferro
