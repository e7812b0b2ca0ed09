/*
 * Runs the worker threads and the two queues that link them to the main thread. StartRequestGetEx
 * queues a request and wakes a worker, which transfers it and puts it into the response queue;
 * OnUpdate passes one result a call to the resource service. Each queue has its own lock. Workers
 * end through the start flag, which they check under the request lock before taking more work.
 */
#include "update/download/WWWDownloader2.h"

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/Paths.h"
#include "platform/engine/base/SizedThread.h"
#include "platform/io/Http.h"
#include "update/ResService.h"

namespace ferro {

WWWDownloader2::WWWDownloader2(ResService& service) : mService(service) {}

WWWDownloader2::~WWWDownloader2() {
    Abort();
}

void WWWDownloader2::Start(int workerCount) {
    const std::scoped_lock lock(_httpThreadRequestLocker);
    _threadStartFlag = true;
    // Growing can move the slots, so it happens under the lock that a worker holds when it touches
    // its own.
    if (GetWorkerCount() < workerCount) _threads.resize(workerCount);
    for (int index = 0; index < workerCount; ++index) {
        WorkerSlot& slot = _threads[index];
        // A worker told to stop that has not yet noticed is still alive, and simply goes on now
        // that the flag is set again.
        if (slot.alive) continue;
        // The new thread needs the lock held here before it can take work or end, so it cannot
        // clear `alive` before the next line sets it.
        slot.thread = std::make_unique<SizedThread>(threadStackSize, [this, index] { HandleHttpRequest(index); });
        slot.alive = true;
    }
    BLog::Log("key-path>>>>HttpRequest Start With {0} Thread", workerCount);
}

void WWWDownloader2::SetThreadStartFlag(bool flag) {
    const std::scoped_lock lock(_httpThreadRequestLocker);
    // Changed under the lock, so that a worker cannot miss the wake-up between testing the flag
    // and falling asleep.
    _threadStartFlag = flag;
    DownloadEvent.notify_all();
}

void WWWDownloader2::Abort() {
    // Set before the join: ordinary transfers watch this flag, not the start flag, and would
    // otherwise run to their end.
    mAborting = true;
    SetThreadStartFlag(false);
    // The request lock is free again here. Workers need it to end, so joining while holding it
    // would deadlock.
    for (WorkerSlot& slot : _threads) slot.thread.reset();
    mAborting = false;
    // No worker is left, so the queues need no lock.
    RequestQueue.clear();
    ResponseQueue.clear();
}

void WWWDownloader2::OnDestroy() {
    BLog::Log("WWWDownloader2 OnDestroy");
    Abort();
}

int WWWDownloader2::StartRequestGetEx(uint64_t key, DownResInfo request) {
    DownResInfoEx queued;
    static_cast<DownResInfo&>(queued) = std::move(request);
    const int id = queued.Id = GetRequestId();
    // Only a retry goes to the backup address, and only where one is configured.
    const bool useBackup = queued.RetryTime > 0 && !ClientInfo::resRootBak.empty();
    queued.Url = Paths::GetHTTPDownloadPath(queued.Path, queued.version, useBackup);
    BLog::Log("[key-path]WWWDownloader2 Request Enqueue {0}", queued.Url);

    const std::scoped_lock lock(_httpThreadRequestLocker);
    // The key must not be queued already, as emplace would keep the older request.
    RequestQueue.emplace(key, std::move(queued));
    DownloadEvent.notify_one();
    return id;
}

void WWWDownloader2::OnUpdate() {
    std::unique_lock lock(_httpThreadResponseLocker);
    if (ResponseQueue.empty()) return;
    // Takes only the DownResInfo part; the number, address and error text stay behind.
    DownResInfo finished = std::move(ResponseQueue.front());
    ResponseQueue.pop_front();
    // Released before the call, so workers can deliver results while the service handles this one.
    lock.unlock();
    mService.HttpDownloadComplete(std::move(finished));
}

void WWWDownloader2::HandleHttpRequest(int index) {
    BLog::Log("HttpRequest Thread {0} Start", index);
    HttpClient client;
    while (auto request = TakeRequest(index)) {
        request->ThreadId = index;
        Transfer(*request, client);
        AddToFinishQueue(std::move(*request));
    }
    BLog::Log("[KeyPath] Download thread {0} stop", index);
}

std::optional<DownResInfoEx> WWWDownloader2::TakeRequest(int index) {
    std::unique_lock lock(_httpThreadRequestLocker);
    DownloadEvent.wait(lock, [this] { return !_threadStartFlag || !RequestQueue.empty(); });
    // Tested before the queue, so waiting requests stay there for workers started later.
    if (!_threadStartFlag) {
        _threads[index].alive = false;
        return std::nullopt;
    }
    return std::move(RequestQueue.extract(RequestQueue.begin()).mapped());
}

void WWWDownloader2::AddToFinishQueue(DownResInfoEx request) {
    BLog::Log("WWWDownloader2 Response Enqueue url: {0} ", request.Path);
    const std::scoped_lock lock(_httpThreadResponseLocker);
    ResponseQueue.push_back(std::move(request));
}

}  // namespace ferro
