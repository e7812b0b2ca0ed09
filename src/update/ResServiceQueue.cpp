// The resource service's download queues.

#include <algorithm>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/Paths.h"
#include "platform/engine/base/EngineLog.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"
#include "update/download/ZipLoader.h"

namespace ferro {
namespace {

// Keeps one pending entry per path, with its waiting callbacks, and feeds transfers to two
// downloaders. A request joins the main or the background queue by its priority; Update starts the
// next ones, lets the downloaders work and then hands finished results to the callbacks or queues
// a retry. The queues and maps are used without a lock here, so these methods belong on one
// thread. A stop sets the waiters aside, and ResumeInterruptedQuests later queues them again or
// reports them done.
constexpr int kLastMainPriority = 6;
constexpr uint64_t kPriorityCount = 10;
constexpr int kCounterBits = 56;

}  // namespace

uint64_t ResService::CombineLoadPriority(int priority) {
    // The unsigned subtraction wraps, and its low byte becomes the key's top byte: priority 0
    // gives 0xF6 and 7 gives 0xFD, so smaller numbers sort first and equal ones go by the counter.
    // Priorities have to stay below 10, since 10 gives 0x00 and would jump ahead of them.
    return (static_cast<uint64_t>(priority) - kPriorityCount) << kCounterBits | ++m_res_request_handle_count;
}

void ResService::CreateNewLoadQuest(std::string_view path, int priority, DownloadFileCompleteCallback callback) {
    DownResInfo data;
    data.Path = Paths::NormalizePath(path);
    data.md5 = GetRemoteResMd5(data.Path);
    data.version = GetRemoteResVersion(data.Path);
    data.priority = priority;
    data.OutputPath = Paths::GetWritablePath(data.Path);
    data.Callback = std::move(callback);
    CreateNewLoadQuest(std::move(data));
}

void ResService::CreateNewLoadQuest(DownResInfo data) {
    data.Path = Paths::NormalizePath(data.Path);
    if (data.Path.ends_with("bvdb")) RedirectDataDatabase(data);

    // The callback stays here: what it holds must never be let go of on a worker.
    const DownloadFileCompleteCallback callback = std::exchange(data.Callback, {});
    // isFirst is false while the path is queued, in transfer or awaiting a retry; such a request
    // only adds its callback, unless it moves the path out of the background queue.
    const auto [entry, isFirst] = m_res_request_map.try_emplace(data.Path, Waiters{data.priority, {}});
    auto& [priority, callbacks] = entry->second;
    priority = std::min(priority, data.priority);
    if (callback && std::ranges::find(callbacks, callback) == callbacks.end()) callbacks.push_back(callback);

    if (data.priority > kLastMainPriority) {
        if (!isFirst) return;
        const uint64_t key = m_unhandle_res_key_of_backlist[data.Path] = CombineLoadPriority(data.priority);
        m_unhandle_back_res_request_list.emplace(key, std::move(data));
        return;
    }
    // Promotes a waiting background request: a path queued at 8 and now asked for at 2 leaves the
    // background queue and enters the main one, with both callbacks kept.
    if (const auto inBackground = m_unhandle_res_key_of_backlist.extract(data.Path)) {
        m_unhandle_back_res_request_list.erase(inBackground.mapped());
    } else if (!isFirst) {
        return;
    }
    const uint64_t key = CombineLoadPriority(data.priority);
    m_unhandle_res_request_list.emplace(key, std::move(data));
}

void ResService::RedirectDataDatabase(DownResInfo& data) {
    if (!m_bvdb_res_name.empty() && m_bvdb_res_name != data.Path) {
        BLog::LuaLog(1, fmt::format("there are more than one bvdb to download. last[{0}]\tcurrent[{1}]",
                                    m_bvdb_res_name, data.Path));
    }
    m_bvdb_res_name = data.Path;
    // Path stays as requested, because results are matched to their waiters by it; only the place
    // of writing changes.
    data.OutputPath = Paths::GetWritablePath(GetDataDBPath());
    BLog::Log("res end with 'bvdb', download to other path. res[{0}]\toutputPath[{1}]", data.Path, data.OutputPath);
}

void ResService::Start() {
    BLog::Log("Use {0} thread to download file", m_download_thread_num);
    m_downloader2->Start(m_download_thread_num);
    bDownloadFile = true;
}

void ResService::Update(float /*deltaTime*/) {
    if (!bDownloadFile) return;
    if (allResDownloadCallback && m_res_request_map.empty()) std::exchange(allResDownloadCallback, nullptr)();

    StartNextRequests();
    m_downloader2->OnUpdate();
    if (m_back_downloader2) m_back_downloader2->OnUpdate();
    while (!m_finish_queue.empty()) {
        DownResInfo result = std::move(m_finish_queue.front());
        // Removed before it is handled, since a callback may call StopDownloadOrWriteFile, which
        // clears this queue.
        m_finish_queue.pop_front();
        HandleResult(std::move(result));
    }
}

void ResService::StartNextRequests() {
    // One main request is started whatever the number of transfers, a background one only while
    // fewer than m_download_thread_num are listed. With 4 threads and 3 transfers, a main request
    // takes the last place and the background waits.
    StartFirstOf(m_unhandle_res_request_list, *m_downloader2);
    if (std::ssize(m_downloading_list2) >= m_download_thread_num) return;
    const bool hasBackground = m_back_downloader2 && m_back_downloader2->IsRunning();
    StartFirstOf(m_unhandle_back_res_request_list, hasBackground ? *m_back_downloader2 : *m_downloader2);
}

void ResService::StartFirstOf(RequestQueue& queue, WWWDownloader2& downloader) {
    if (queue.empty()) return;
    auto first = queue.extract(queue.begin());
    const std::string path = first.mapped().Path;
    m_unhandle_res_key_of_backlist.erase(path);
    m_downloading_list2.try_emplace(path, downloader.StartRequestGetEx(first.key(), std::move(first.mapped())));
}

void ResService::HttpDownloadComplete(DownResInfo result) {
    BLog::Log("HttpDownloadComplete: {0}", result.Path);
    m_finish_queue.push_back(std::move(result));
}

void ResService::HandleResult(DownResInfo result) {
    m_downloading_list2.erase(result.Path);
    if (result.Result != DownloadResult::SUCCESS && result.RetryTime < m_download_max_retry_time) {
        BLog::Log("[key-path] Retry_Download_Resource: {0}", result.Path);
        ++result.RetryTime;
        const uint64_t key = CombineLoadPriority(result.priority);
        // Retries join the main queue even at a background priority, and the waiters stay in
        // m_res_request_map. With a limit of 3, a count starting at 0 allows four attempts.
        m_unhandle_res_request_list.emplace(key, std::move(result));
        return;
    }

    // Taken out first, so that a callback which asks for the path again starts a new transfer.
    const auto waiting = m_res_request_map.extract(result.Path);
    if (!waiting) {
        BLog::Log("[key-path] ResService callback error, not in callback queue  {0}", result.Path);
        return;
    }
    CallBack(waiting.mapped(), result);
}

void ResService::CallBack(const Waiters& waiters, const DownResInfo& result) const {
    // A callback may itself stop the downloads; the changed count then ends the loop before the
    // next callback runs.
    const int stopCount = mStopCount;
    for (const DownloadFileCompleteCallback& callback : waiters.callbacks) {
        if (mStopCount != stopCount) break;
        Guarded("download callback", [&] { callback(result); });
    }
}

void ResService::StopDownloadOrWriteFile() {
    BLog::Log("[KeyPath]StopDownloadOrWriteFile");
    ++mStopCount;
    allResDownloadCallback = nullptr;
    StopDownLoadResSilence();
    for (auto& [path, waiters] : m_res_request_map) mInterrupted.emplace_back(path, std::move(waiters));
    m_res_request_map.clear();
    m_unhandle_res_request_list.clear();
    m_unhandle_back_res_request_list.clear();
    m_unhandle_res_key_of_backlist.clear();
    m_finish_queue.clear();
    m_downloading_list2.clear();

    StopDownloadThread();
    m_downloader2->Abort();
    if (m_back_downloader2) m_back_downloader2->Abort();
    ZipLoader::GetInstance().Abort();
}

void ResService::ResumeInterruptedQuests() {
    // The list is taken out first, so a stop during the loop can add to mInterrupted without
    // disturbing the iteration.
    for (const auto& [path, waiters] : std::exchange(mInterrupted, {})) {
        if (ClientInfo::bPlayResDownload() && CheckIsNeedUpdate(path)) {
            for (const auto& callback : waiters.callbacks) CreateNewLoadQuest(path, waiters.priority, callback);
            continue;
        }
        DownResInfo result;
        result.Path = path;
        // The file needs no update any more, or bPlayResDownload() is false, so the waiters are
        // told of success instead of being left waiting.
        result.Result = DownloadResult::SUCCESS;
        CallBack(waiters, result);
    }
}

void ResService::StopDownloadThread() {
    BLog::Log("[KeyPath] stop download thread");
    m_downloader2->SetThreadStartFlag(false);
    if (m_back_downloader2) m_back_downloader2->SetThreadStartFlag(false);
}

// Counts the main downloader alone; bytes fetched by the background one are not included.
int64_t ResService::GetDownloadSizeForSpeed() const {
    return m_downloader2->GetDownloadSizeForSpeed();
}

int64_t ResService::GetDownloadSizeForProgress() const {
    return m_downloader2->GetDownloadSizeForProgress();
}

}  // namespace ferro
