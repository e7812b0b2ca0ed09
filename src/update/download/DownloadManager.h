#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "update/download/DiffFileList.h"

namespace ferro {

/// The end of a batch. The names are those of a ZIP batch that succeeded; otherwise there are none.
using DownloadAllComplete = std::function<void(DownloadResult, const std::vector<std::string>& files)>;

/// Downloads the files of an update as one batch: feeds them to the resource service, one a frame, leaves out those
/// that are here already, measures the speed, and now and then saves what is left as a checkpoint. Main thread only.
class DownloadManager {
public:
    /// In the writable area. It belongs to the version that ResService::GetTempVersion names.
    static constexpr std::string_view kCheckpointPath = "pack/rawpack/tmp_download.json";

    static DownloadManager& GetInstance();

    /// Replaces any running batch. Calls back once, at the last success or the first final failure; for an empty list
    /// inside this call.
    void AddBatchDownload(DiffFileList list, DownloadAllComplete callback, FileType fileType);
    /// Once a frame.
    void Update();
    /// Ends the batch without calling back; results still to come are ignored.
    void Reset();

    /// In MiB, in steps of 1/128.
    float TotalDownSize() const { return _totalDownSize; }
    float ShowDownSize() const;
    /// In bytes a millisecond, over the last five seconds.
    float ShowDownSpeed() const { return _currentDownSpeed; }

    static int32_t Hash(std::string_view text);

private:
    struct PathHash {
        size_t operator()(const std::string& path) const { return static_cast<uint32_t>(Hash(path)); }
    };

    void Feed(const DiffFileList::Entry& entry);
    void SampleSpeed();
    void EachFileDownloadComplete(const DownResInfo& request);
    void WriteCheckpoint() const;
    void Finish(DownloadResult result);

    static constexpr size_t _downloadStoreCount = 200;

    DownloadAllComplete _downloadAllCallback;
    bool _isDownloading = false;
    /// Changes whenever a batch ends.
    int mBatchNumber = 0;
    DiffFileList _downloadList;
    size_t mNextToFeed = 0;
    /// The paths that are done.
    std::unordered_set<std::string, PathHash> _checkCallbackList;
    int64_t mUnfinishedSize = 0;

    float _totalDownSize = 0;
    int64_t _downloadSizeZeroPoint = 0;
    int64_t _sizeNoNeedDownload = 0;

    float _currentDownSpeed = 0;
    double _lastCalcTime = 0;
    int64_t _lastCalcDownSize = 0;
    std::array<float, 5> _historySpeedPerSec{};
};

}  // namespace ferro
