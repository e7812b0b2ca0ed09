// How the resource service completes a small package while the game is being played.

#include <algorithm>
#include <unordered_set>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"

namespace ferro {
namespace {

// Walks the list of resources that a small package still lacks and queues them at low priority
// while play goes on. Starting creates or revives a second downloader and restarts a coroutine,
// which merges the path lists, skips what is up to date and spreads its requests over frames. At
// its end the walk arms a callback that Update runs once no request is pending. A failed download
// disarms it, so the package is not marked as full.
constexpr int kSoonPriority = 7;
constexpr int kLaterPriority = 8;
constexpr int kSkipsPerFrame = 10;
constexpr int kMostBackgroundWorkers = 32;

}  // namespace

void ResService::StartDownLoadResSilence(int threadNum) {
    BLog::Log("[KeyPath] ResService.StartDownLoadResSilence  threadNum[{0}]", threadNum);
    if (!m_back_downloader2) {
        m_back_downloader2 = std::make_unique<WWWDownloader2>(*this);
        // A count outside 1 to 32 is pulled to the nearer bound: 0 starts 1 worker, 50 starts 32.
        // Later calls ignore threadNum and restart a stopped downloader with the count it already
        // has.
        m_back_downloader2->Start(std::clamp(threadNum, 1, kMostBackgroundWorkers));
    } else if (!m_back_downloader2->IsRunning()) {
        m_back_downloader2->Start(m_back_downloader2->GetWorkerCount());
    }
    // Retries go to the main downloader.
    if (bDownloadFile && !m_downloader2->IsRunning()) Start();

    StopDownLoadResSilence();
    silenceCoroutine = ClientRoot::StartCoroutineFunc(CheckRes());
}

void ResService::StopDownLoadResSilence() {
    ClientRoot::StopCoroutineFunc(std::exchange(silenceCoroutine, {}));
}

void ResService::AddPriorResInfo(std::string_view path) {
    if (std::ranges::find(silencedownloadList, path) == silencedownloadList.end()) {
        silencedownloadList.emplace_back(path);
    }
}

/// Returns how many paths came from the priority list.
size_t ResService::FillSilenceList() {
    std::unordered_set<std::string> listed(silencedownloadList.begin(), silencedownloadList.end());
    size_t priorityCount = 0;
    for (std::string& path : ReadResPriorityList()) {
        if (!listed.insert(path).second) continue;
        silencedownloadList.push_back(std::move(path));
        ++priorityCount;
    }

    std::unordered_set<std::string_view> remaining;
    for (const std::string& path : remainFileList) {
        if (!remaining.insert(path).second) {
            BLog::LogError("CheckRes ex:{0}", path + " is listed twice");
        } else if (!listed.contains(path)) {
            silencedownloadList.push_back(path);
        }
    }
    BLog::Log("[keypath]silencedownload list count: {0}", silencedownloadList.size());
    return priorityCount;
}

Routine ResService::CheckRes() {
    // Update runs this callback as soon as no request is pending, which can happen between two
    // queued paths, so it stays empty until the walk ends.
    allResDownloadCallback = nullptr;
    co_await NextFrame();

    // Without the server's lists nothing seems to be missing, which does not make the package a full one.
    const bool listsWereRead = ReloadRemainFileJson() && (remainFileList.empty() || !remote_res_list.empty());
    const size_t priorityCount = FillSilenceList();
    const DownloadFileCompleteCallback report = [this](const DownResInfo& result) { EachResDownload(result); };
    int skipped = 0;
    // The index and the fresh size check let AddPriorResInfo append while the coroutine is
    // suspended; an iterator could dangle.
    for (size_t i = 0; i < silencedownloadList.size(); ++i) {
        const std::string path(Trim(silencedownloadList[i]));
        if (path.empty() || !CheckIsNeedUpdate(path)) {
            // Only skips in a row count: 25 up-to-date paths give up the frame after the 10th and
            // the 20th.
            if (++skipped % kSkipsPerFrame == 0) co_await NextFrame();
            continue;
        }
        skipped = 0;
        const bool soon = i < priorityCount || path.find("/gui/") != std::string::npos;
        CreateNewLoadQuest(path, soon ? kSoonPriority : kLaterPriority, report);
        co_await Frames(CommonConst::BackGDownloadCntPerF);
    }

    if (listsWereRead && !doNotUpToFullPkg) allResDownloadCallback = [this] { AllResDownLoad(); };
    // A walk stopped before this point leaves its paths in the list, and the next FillSilenceList
    // starts from them.
    silencedownloadList.clear();
    BLog::Log("[keypath] Add all res in download list");
}

void ResService::EachResDownload(const DownResInfo& result) {
    if (result.Result == DownloadResult::SUCCESS) return;
    BLog::Log("[KeyPath] res download error  path[{0}]   error[{1}]", result.Path, ToString(result.Result));
    // The reset disarms a callback already set; the flag keeps CheckRes from setting it when the
    // failure comes during the walk.
    allResDownloadCallback = nullptr;
    doNotUpToFullPkg = true;
}

void ResService::AllResDownLoad() {
    BLog::Log("ResService AllResDownLoad");
    ClientInfo::SetIsFullPackage(true);
    StopDownloadThread();
}

}  // namespace ferro
