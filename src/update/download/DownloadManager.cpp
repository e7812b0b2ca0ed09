/*
 * Runs one batch of downloads across frames. AddBatchDownload clears the old state and stores the
 * list; Update then feeds one entry a call, which either counts as done at once or goes to the
 * resource service with a callback. Both ways meet in EachFileDownloadComplete, which gathers the
 * finished paths, writes checkpoints and calls Finish at the last success or the first failure.
 * Reset raises the batch number, by which late results of an earlier batch are told apart and
 * dropped.
 */
#include "update/download/DownloadManager.h"

#include <filesystem>
#include <numeric>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"
#include "update/store/OutputFile.h"

namespace ferro {
namespace {

constexpr double kSampleIntervalMs = 1000;

// The shift keeps whole units of 8 KiB, 128 of which make one MiB: 12000000 bytes are 1464 units,
// shown as 11.4375.
float ToMebibytes(int64_t bytes) {
    return static_cast<float>(bytes >> 13) / 128;
}

double NowMs() {
    return Time::GetTimeAsDouble() * 1000;
}

bool IsCurrent(const DownResInfo& request) {
    // With an error code is_regular_file returns false instead of throwing, so a file that cannot
    // be examined counts as not current.
    std::error_code error;
    // A file without a version never needs an update, yet may be one that was cut off.
    return StaysInWritableArea(request.Path) && std::filesystem::is_regular_file(request.OutputPath, error) &&
           !std::filesystem::exists(WWWDownloader2::GetVersionFilePath(request.OutputPath), error) &&
           !ResService::GetInstance().CheckIsNeedUpdate(request.Path, request.version);
}

}  // namespace

DownloadManager& DownloadManager::GetInstance() {
    return Immortal<DownloadManager>();
}

int32_t DownloadManager::Hash(std::string_view text) {
    // Unsigned, because overflow then wraps by definition. "ab" gives 97 * 131 + 98 = 12805.
    uint32_t hash = 0;
    for (const char16_t unit : ToUtf16(text)) hash = hash * 131 + unit;
    return static_cast<int32_t>(hash);
}

void DownloadManager::AddBatchDownload(DiffFileList list, DownloadAllComplete callback, FileType fileType) {
    // Must come first, as it wipes every field. The callback of a batch still running is dropped
    // uncalled.
    Reset();
    _downloadList = std::move(list);
    _downloadList.file_type = fileType;
    mUnfinishedSize = _downloadList.size;
    _totalDownSize = ToMebibytes(_downloadList.size);
    BLog::Log("need to download: {0} M", _totalDownSize);
    _downloadAllCallback = std::move(callback);
    _isDownloading = true;
    // With no entries Update feeds nothing, so no completion would ever end the batch.
    if (_downloadList.list.empty()) Finish(DownloadResult::SUCCESS);
}

void DownloadManager::Reset() {
    const ResService& service = ResService::GetInstance();
    // Saved because the assignment below sets the number back to 0, and a late result of an old
    // batch could then match a new one.
    const int nextNumber = mBatchNumber + 1;
    *this = {};
    mBatchNumber = nextNumber;
    // The service's counters are not cleared here, so their present values become the points to
    // measure from.
    _downloadSizeZeroPoint = service.GetDownloadSizeForProgress();
    _lastCalcDownSize = service.GetDownloadSizeForSpeed();
    _lastCalcTime = NowMs();
}

void DownloadManager::Update() {
    // The index moves on before Feed runs. Feed may end the batch, and a batch started by the
    // callback must find its own index still at 0.
    if (mNextToFeed < _downloadList.list.size()) Feed(_downloadList.list[mNextToFeed++]);
    if (_isDownloading) SampleSpeed();
}

void DownloadManager::Feed(const DiffFileList::Entry& entry) {
    ResService& service = ResService::GetInstance();
    // Holds copies of the entry's data: completing the request can run Reset, which destroys the
    // list that the entry belongs to.
    DownResInfo request;
    static_cast<DataInfo&>(request) = entry.info;
    request.Path = entry.path;
    request.OutputPath = Paths::GetWritablePath(entry.path);
    request.FileType = _downloadList.file_type;

    if (IsCurrent(request)) {
        request.Result = DownloadResult::SUCCESS;
        if (request.size <= 0) request.size = service.GetRemoteResSize(request.Path);
        // Nothing is transferred for this file, so ShowDownSize adds its size separately.
        _sizeNoNeedDownload += request.size;
        EachFileDownloadComplete(request);
        return;
    }
    // The number is captured by value. After a Reset it no longer equals the member, and the
    // result is ignored.
    request.Callback = [this, number = mBatchNumber](const DownResInfo& result) {
        if (number == mBatchNumber) EachFileDownloadComplete(result);
    };
    service.CreateNewLoadQuest(std::move(request));
}

void DownloadManager::SampleSpeed() {
    const double elapsed = NowMs() - _lastCalcTime;
    if (elapsed < kSampleIntervalMs) return;
    const int64_t received = ResService::GetInstance().GetDownloadSizeForSpeed();
    // Takes the growth since the last sample and stores the new base in one step.
    const int64_t growth = received - std::exchange(_lastCalcDownSize, received);
    _lastCalcTime += elapsed;

    auto& history = _historySpeedPerSec;
    std::shift_left(history.begin(), history.end(), 1);
    // 1024000 bytes in 1000 ms give 1024. With the other four samples still 0, the average shown
    // is 204.8, so the figure climbs over the first five samples.
    history.back() = static_cast<float>(static_cast<double>(growth) / elapsed);
    _currentDownSpeed = std::accumulate(history.begin(), history.end(), 0.0f) / history.size();
}

float DownloadManager::ShowDownSize() const {
    const int64_t stored = ResService::GetInstance().GetDownloadSizeForProgress() - _downloadSizeZeroPoint;
    return ToMebibytes(stored + _sizeNoNeedDownload);
}

void DownloadManager::EachFileDownloadComplete(const DownResInfo& request) {
    // One failure ends the whole batch. Finish leaves a new batch number behind, so the files
    // still under way report to nobody.
    if (request.Result != DownloadResult::SUCCESS) return Finish(request.Result);
    // A path reported twice must not have its size subtracted twice.
    if (!_checkCallbackList.insert(request.Path).second) return;
    mUnfinishedSize -= request.size;

    // Compares distinct finished paths with the length of the list. Of 450 files, the 200th and
    // the 400th write a checkpoint and the 450th ends the batch.
    if (_checkCallbackList.size() == _downloadList.list.size()) {
        Finish(DownloadResult::SUCCESS);
    } else if (_checkCallbackList.size() % _downloadStoreCount == 0) {
        WriteCheckpoint();
    }
}

void DownloadManager::WriteCheckpoint() const {
    // The checkpoint stands for the version that the records name. Without them, this batch's would pass for the
    // one of the batch that they name, and the files fetched now, which nothing records, would never be listed again.
    if (!ResService::GetInstance().CanRecord()) return;
    DiffFileList unfinished;
    // Finished files may add up to more than the list's stated total, and ReadServerSize refuses a
    // negative size when the checkpoint is read back.
    unfinished.size = std::max<int64_t>(mUnfinishedSize, 0);
    unfinished.file_type = _downloadList.file_type;
    for (const DiffFileList::Entry& entry : _downloadList.list) {
        // Files still being transferred count as unfinished and are listed too.
        if (!_checkCallbackList.contains(entry.path)) unfinished.list.push_back(entry);
    }
    // Otherwise the checkpoint of an older update would pass for this one's.
    if (StagedFile::Write(Paths::GetWritablePath(kCheckpointPath), AsBytes(JsonHelper::ToJson(unfinished.ToJson())))) {
        ResService::GetInstance().SetTempVersion(ClientInfo::remoteResVersion);
    }
}

void DownloadManager::Finish(DownloadResult result) {
    const bool hasPacks = result == DownloadResult::SUCCESS && _downloadList.file_type == FileType::ZipFile;
    // Copied before the callback runs, since a new batch started there replaces the list.
    const std::vector<std::string> packs = hasPacks ? _downloadList.GetPaths() : std::vector<std::string>();
    // The callback can still read the figures, and may start the next batch.
    const int number = mBatchNumber;
    // Emptied before the call, so it cannot run twice and a callback stored by a new batch is not
    // overwritten.
    if (const DownloadAllComplete callback = std::exchange(_downloadAllCallback, nullptr)) {
        Guarded("batch download callback", [&] { callback(result, packs); });
    }
    // A different number means that the callback has already started another batch or reset this
    // one; a Reset here would wipe it.
    if (number == mBatchNumber) Reset();
}

}  // namespace ferro
