#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/engine/base/Bytes.h"
#include "update/download/DownResInfo.h"

namespace ferro {

class HttpClient;
class ResService;
class SizedThread;
struct HttpRequest;
struct HttpResponse;

/// Transfers, verifies, stores and records files on worker threads, for the resource service.
///
/// An ordinary file is gathered in memory and replaces the old one in one step. A large one grows in its place,
/// unrecorded, with "<file>.version" beside it; as long as that names the version wanted, a later transfer resumes it.
/// A body fails as soon as it passes the size that the request or the server's list gives the file; where neither gives
/// one, it fails past the bound of a reply held in memory, or once the try has lasted the time-out. The headers of an
/// answer must be whole within the time-out.
/// The members are for the main thread.
class WWWDownloader2 {
public:
    /// Files above this size can be resumed, and are not retried.
    static constexpr int64_t sizeAllowResumeDownload = 10'485'760;
    /// A try of a file up to that size fails when it receives less than this a second over a stretch of the
    /// time-out; a larger file fails only after the time-out without a byte.
    static constexpr uint64_t leastBytesPerSecond = 1'024;
    static constexpr size_t downloadBufferSize = 32'768;
    static inline int threadStackSize = 8'192'000;
    /// Filled from the configuration; the callers of Start decide how many workers there are.
    static inline int threadNum = 1;

    explicit WWWDownloader2(ResService& service);
    ~WWWDownloader2();

    /// Starts workers, or starts anew those that have ended, until `workerCount` run.
    void Start(int workerCount);
    /// With false, each worker ends after its transfer; that of a large file is cut short.
    void SetThreadStartFlag(bool flag);
    /// Cuts every transfer short, joins the workers and drops all requests and results.
    void Abort();
    void OnDestroy();

    /// Workers take the lowest key first. Returns the request's number.
    int StartRequestGetEx(uint64_t key, DownResInfo request);
    /// Hands one finished request, if there is one, to the resource service.
    void OnUpdate();

    bool IsRunning() const { return _threadStartFlag; }
    int GetWorkerCount() const { return static_cast<int>(_threads.size()); }
    /// Bytes received and bytes stored.
    int64_t GetDownloadSizeForSpeed() const { return _downloadSizeForSpeed; }
    int64_t GetDownloadSizeForProgress() const { return _downloadSizeForProgress; }

    /// The file that stands beside an unfinished large one.
    static std::string GetVersionFilePath(const std::string& outputPath) { return outputPath + ".version"; }

private:
    struct WorkerSlot {
        std::unique_ptr<SizedThread> thread;
        bool alive = false;  ///< Guarded by the request lock, under which a worker also decides to end.
    };

    int GetRequestId() { return _requestId++; }
    void HandleHttpRequest(int index);
    std::optional<DownResInfoEx> TakeRequest(int index);
    void AddToFinishQueue(DownResInfoEx request);

    void Transfer(DownResInfoEx& request, HttpClient& client);
    HttpRequest MakeHttpRequest(const DownResInfoEx& request) const;
    /// A body that passes this fails at once; 0 when the lists give no size.
    int64_t GetListedSize(const DownResInfoEx& request) const;
    void StartRequestInThread(DownResInfoEx& request, HttpClient& client);
    bool GetStreamComplete(ByteView body, const DownResInfoEx& request);
    void StartRequestWithBreakPoint(DownResInfoEx& request, HttpClient& client);
    void PrepareLargeFile(const DownResInfoEx& request);
    std::string CompleteLargeFile(const DownResInfoEx& request, HttpClient& client);
    void Record(const DownResInfoEx& request, int version, std::string_view md5);
    bool AcceptDigest(DownResInfoEx& request, const std::string& digest) const;

    ResService& mService;
    std::vector<WorkerSlot> _threads;
    std::atomic<bool> _threadStartFlag = false;
    std::atomic<bool> mAborting = false;
    int _requestId = 0;

    std::mutex _httpThreadRequestLocker;
    std::condition_variable DownloadEvent;
    std::map<uint64_t, DownResInfoEx> RequestQueue;
    std::mutex _httpThreadResponseLocker;
    std::deque<DownResInfoEx> ResponseQueue;

    std::atomic<int64_t> _downloadSizeForSpeed = 0;
    std::atomic<int64_t> _downloadSizeForProgress = 0;
};

}  // namespace ferro
