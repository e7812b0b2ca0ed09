#pragma once

#include "assets/batch/WWWLoader.h"

namespace ferro {

/// Loads a set of bundles and calls back once, when all are in or have failed:
///
///     const Handle<WWWLoaderBatch> batch = BatchManager::instance().CreateBatchLoader([data](auto batch) {
///         if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
///         Use(data, batch->dependentLoaderQueue().front()->Load("asset"));
///         WWWLoaderBatch::Release(batch);
///     });
///     BatchManager::instance().AddDependentLoaderToBatch(batch, path, AssetPRI::DownloadPRI_Common);
///     batch->CmpInsertElementToBatch();
///
/// What belongs to one request is captured by its callback. The bundles stay open until the batch is freed, some frames
/// after its count has fallen to 0; its handles die then.
class WWWLoaderBatch final : public PooledRecord {
public:
    using BatchComplete = std::function<void(Handle<WWWLoaderBatch> batch)>;
    /// One of the bundles must be downloaded first; the batch completes afterwards. Called at most once.
    using BatchNotFoundCallBack = std::function<void(Handle<WWWLoaderBatch> batch, const std::string& url)>;

    /// Whether it has loaders, and all have succeeded. If not, this logs and lowers the count by one.
    static bool CheckBatchValid(Handle<WWWLoaderBatch> batch);
    /// Lowers the count by one. This and the next do nothing for a batch that is gone.
    static void Release(Handle<WWWLoaderBatch> batch);
    /// Abandons it: nothing is called back any more, and its loads go on for whoever else waits for them.
    static void ClearBatch(Handle<WWWLoaderBatch> batch);

    /// Says that no more loaders will be added. An immediate batch may call back inside this call.
    void CmpInsertElementToBatch();

    int GetBatchID() const { return miBatchID; }
    const std::string& GetBatchName() const { return mBatchName; }
    void SetBatchName(std::string name) { mBatchName = std::move(name); }
    void SetImmediateCallBack(bool immediate) { mImmediateCallBack = immediate; }

    /// 1 at first. It may go below 0.
    int BatchRefCount() const { return mBatchRefCount; }
    void SetBatchRefCount(int count);

    /// In the order of adding; a path that was added twice is there twice.
    const std::vector<Handle<WWWLoader>>& dependentLoaderQueue() const { return mDependentLoaderQueue; }
    int totalDependentAssetNumInQueue() const { return static_cast<int>(mDependentLoaderQueue.size()); }

    bool isErrorLoaderExist() const;
    /// Closed, and every loader is done.
    bool IsBatchQueueCompleted() const;
    bool DetectIsBatchLoadCompleted() const { return IsBatchQueueCompleted() && !isErrorLoaderExist(); }

private:
    friend class BatchManager;
    friend class WWWLoader;

    void Reset() override;

    void AfterEachLoaderCmpInvokeBatchCB();
    void HandleBatchCompleteCallBack();
    void BatchNotFoundHandle(const std::string& url);

    BatchComplete mBatchCompleteEvent;
    BatchNotFoundCallBack mBatchNotFoundEvent;
    std::string mBatchName;
    std::vector<Handle<WWWLoader>> mDependentLoaderQueue;
    /// So many of the loaders, from the first, are known to be done.
    mutable size_t mDoneCount = 0;
    /// Orders it among the batches of its list in the scheduler.
    uint64_t mArrival = 0;
    int miBatchID = -1;
    int mBatchRefCount = 0;
    bool mFlagInsertElementToBatchEnd = false;
    bool mImmediateCallBack = false;
    bool mInCallbackQueue = false;
    bool mFinished = false;  ///< Called back or abandoned.
};

}  // namespace ferro
