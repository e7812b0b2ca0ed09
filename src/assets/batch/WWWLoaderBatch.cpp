#include "assets/batch/WWWLoaderBatch.h"

#include "assets/batch/BatchManager.h"

namespace ferro {

bool WWWLoaderBatch::CheckBatchValid(Handle<WWWLoaderBatch> batch) {
    if (!batch) {
        BLog::LogError("Batch Invalid:Batch is Null");
        return false;
    }
    const std::vector<Handle<WWWLoader>>& loaders = batch->mDependentLoaderQueue;
    if (!loaders.empty() && batch->DetectIsBatchLoadCompleted()) return true;

    Release(batch);
    if (loaders.size() > 1) {
        BLog::LogError("Batch Invalid:Batch name = {0}, one res in batch = {1}", batch->mBatchName,
                       loaders.front() ? loaders.front()->url() : "");
    } else {
        BLog::LogError("Batch Invalid:Batch name = {0} ", batch->mBatchName);
    }
    return false;
}

void WWWLoaderBatch::Release(Handle<WWWLoaderBatch> batch) {
    if (batch) batch->SetBatchRefCount(batch->mBatchRefCount - 1);
}

void WWWLoaderBatch::ClearBatch(Handle<WWWLoaderBatch> batch) {
    if (!batch) return;
    batch->SetBatchRefCount(0);
    BatchManager::instance().RemoveToDownloadedBatchList(*batch);
    batch->mBatchNotFoundEvent = nullptr;
    batch->mBatchCompleteEvent = nullptr;
}

void WWWLoaderBatch::CmpInsertElementToBatch() {
    mFlagInsertElementToBatchEnd = true;
    AfterEachLoaderCmpInvokeBatchCB();
}

void WWWLoaderBatch::SetBatchRefCount(int count) {
    mBatchRefCount = count;
    BatchManager::instance().NoteRelease(*this);
}

// A loader is gone only when a caller has lowered its count once too often; it then counts as one that failed.
bool WWWLoaderBatch::isErrorLoaderExist() const {
    return std::ranges::any_of(mDependentLoaderQueue, [](auto loader) { return !loader || !loader->loadedSuccess(); });
}

bool WWWLoaderBatch::IsBatchQueueCompleted() const {
    if (!mFlagInsertElementToBatchEnd) return false;
    for (; mDoneCount < mDependentLoaderQueue.size(); ++mDoneCount) {
        const Handle<WWWLoader> loader = mDependentLoaderQueue[mDoneCount];
        if (loader && !loader->isDone()) return false;
    }
    return true;
}

void WWWLoaderBatch::Reset() {
    mBatchCompleteEvent = nullptr;
    mBatchNotFoundEvent = nullptr;
    mBatchName.clear();
    mDependentLoaderQueue.clear();
    mDoneCount = 0;
    miBatchID = -1;
    mBatchRefCount = 0;
    mFlagInsertElementToBatchEnd = false;
    mImmediateCallBack = false;
    mInCallbackQueue = false;
    mFinished = false;
}

void WWWLoaderBatch::AfterEachLoaderCmpInvokeBatchCB() {
    if (!IsBatchQueueCompleted()) return;
    BatchManager& manager = BatchManager::instance();
    if (mImmediateCallBack && manager.CanBatchCallBack()) {
        HandleBatchCompleteCallBack();
    } else {
        manager.AddToCallbackQueue(*this);
    }
}

void WWWLoaderBatch::HandleBatchCompleteCallBack() {
    BatchManager::instance().RemoveToDownloadedBatchList(*this);
    // The callback may free this batch and rent the record again.
    if (const BatchComplete callback = std::exchange(mBatchCompleteEvent, nullptr)) {
        Guarded("batch callback", [&] { callback(this); });
    }
}

void WWWLoaderBatch::BatchNotFoundHandle(const std::string& url) {
    if (const BatchNotFoundCallBack callback = std::exchange(mBatchNotFoundEvent, nullptr)) {
        Guarded("batch callback", [&] { callback(this, url); });
    }
}

}  // namespace ferro
