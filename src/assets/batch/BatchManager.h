#pragma once

#include <array>
#include <deque>
#include <map>

#include "assets/batch/WWWLoaderBatch.h"
#include "core/FerroBehaviourPool.h"
#include "platform/engine/base/Signal.h"
#include "platform/engine/base/Text.h"

namespace ferro {

/// The load scheduler. It keeps one loader for each bundle path, starts them by priority within the limits of
/// CommonConst, calls batches back and closes the bundles that no batch holds. See WWWLoaderBatch for its use.
class BatchManager final : public FerroBehaviour {
    FERRO_OBJECT(BatchManager, FerroBehaviour);

public:
    /// Hook: whether a scene change is under way, during which every idle bundle is closed at once.
    static inline std::function<bool()> isLoadingScene;

    static BatchManager& instance();

    /// Without `immediateCallBack` the completion waits its turn in OnLateUpdate.
    Handle<WWWLoaderBatch> CreateBatchLoader(WWWLoaderBatch::BatchComplete onComplete,
                                             WWWLoaderBatch::BatchNotFoundCallBack onNotFound = {},
                                             bool immediateCallBack = false);

    /// The loader may be done, and have called back, before this returns. Adds nothing and gives none without a batch
    /// or a path, or with a list of dependencies: the caller adds each of those like any other bundle.
    Handle<WWWLoader> AddDependentLoaderToBatch(Handle<WWWLoaderBatch> batch, std::string_view assetUrl,
                                                const std::vector<std::string>* dependes,
                                                WWWLoader::LoadCompleteCallBackUpLayer onLoaderComplete,
                                                AssetPRI priority, bool loadAllAfterSelfComplete);
    Handle<WWWLoader> AddDependentLoaderToBatch(Handle<WWWLoaderBatch> batch, std::string_view assetUrl,
                                                AssetPRI priority) {
        return AddDependentLoaderToBatch(batch, assetUrl, nullptr, {}, priority, false);
    }

    /// Frees a batch whose count is 0 or less, and unloads the loaders that this leaves idle, inside this call.
    void TryReleaseBatchImmediate(Handle<WWWLoaderBatch> batch);

    /// After each frame: frees released batches, closes idle bundles and calls queued batches back, a few of each.
    void OnLateUpdate();

    /// False from a pause until two frames after the resume. Immediate batches are queued meanwhile, and no bundle is
    /// closed.
    bool CanBatchCallBack() const;

    /// Loads of window layouts that take none of the slots. Both setters ignore a negative number.
    int LayoutLoadingAssetCnt() const { return mLayoutLoadingAssetCnt; }
    void SetLayoutLoadingAssetCnt(int count);
    /// Started loaders that wait for a download; they take no slot either.
    int wwwDownloadingAssetCnt() const { return mDownloadingAssetCnt; }
    void SetWwwDownloadingAssetCnt(int count);

    /// Batches that have not been freed, and loaders that have not been unloaded.
    int GetBatchCount() const { return mWWWLoaderBatchPool.TotalObjCount() - mWWWLoaderBatchPool.IdleObjCount(); }
    int GetLoaderCount() const { return static_cast<int>(mWWWAssetLoaderQueueTotalDict.size()); }

private:
    friend class WWWLoader;
    friend class WWWLoaderBatch;

    /// The batches of one list whose count is 0 or less, by their arrival in that list. The others need no list: their
    /// holders and their loaders know them.
    using ReleasedBatches = std::map<uint64_t, Handle<WWWLoaderBatch>>;

    void OnCreate() override;
    void OnDestroy() override;
    void OnPauseChanged(bool paused);

    Handle<WWWLoader> CreateLoader(std::string_view path, AssetPRI priority);
    void DestoryLoader(WWWLoader& loader);
    /// Starts a new loader, or has it wait.
    void LoadResources(WWWLoader& loader);
    void Start(WWWLoader& loader);
    void OnOneWWWLoaderComplete(Handle<WWWLoader> finished);
    bool StartMostUrgentWaiter();
    bool HasRoomForCommonLoad() const;
    int ActiveLoadCount() const;
    void NoteIdleness(WWWLoader& loader);
    void UnloadIdleLoaders();

    ReleasedBatches& ReleasedListOf(const WWWLoaderBatch& batch);
    void NoteRelease(WWWLoaderBatch& batch);
    void RemoveToDownloadedBatchList(WWWLoaderBatch& batch);
    void AddToCallbackQueue(WWWLoaderBatch& batch);
    void DestroyLoaderBatch(WWWLoaderBatch& batch, bool unloadAtOnce);
    void CallQueuedBatchesBack();

    int mBatchTotalId = 0;
    uint64_t mArrivals = 0;
    ReleasedBatches mBatchLoaderQueue;  ///< Of those not yet called back.
    ReleasedBatches mDownloadedBatchs;  ///< Of those called back or abandoned.
    std::deque<Handle<WWWLoaderBatch>> mWaitCallBackBatchQueue;

    TextMap<Handle<WWWLoader>> mWWWAssetLoaderQueueTotalDict;
    /// One queue for each priority.
    std::array<std::deque<Handle<WWWLoader>>, static_cast<size_t>(AssetPRI::DownloadPRI_Max)>
        mWWWAssetLoaderQueueWaitList;
    /// The loaders that are done and that nothing holds, by instance id.
    std::map<int32_t, Handle<WWWLoader>> mIdleLoaders;
    int mLoadingCount = 0;  ///< Started and not done, downloads included.
    int mDownloadingAssetCnt = 0;
    int mLayoutLoadingAssetCnt = 0;
    int mOneFrameCompleteWWWCount = 0;  ///< Starts from the wait list since the last OnLateUpdate.
    bool mStartingWaiters = false;
    bool mFinishedWhileStarting = false;

    FerroBehaviourPool<WWWLoader> mWWWLoaderPool;
    ObjectPool<WWWLoaderBatch> mWWWLoaderBatchPool;

    Subscription mPauseSubscription;
    std::optional<int> mResumeFrameCount;
};

}  // namespace ferro
