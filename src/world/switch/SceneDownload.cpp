/*
 * Queues a load for each outdated file and counts the results in one shared object. The callbacks
 * hold that object too, so the counting goes on to the last file even if the caller drops its
 * pointer.
 */
#include "world/switch/SceneDownload.h"

#include "assets/batch/AssetPRI.h"
#include "platform/engine/base/Time.h"
#include "update/ResService.h"

namespace ferro {

std::shared_ptr<const SceneDownload> SceneDownload::Start(const std::vector<std::string>& files,
                                                          std::function<void(bool)> onEnd) {
    ResService& resources = ResService::GetInstance();
    std::vector<std::string> outdated;
    if (resources.BatchEnsureFileList(files, outdated) == 0) return nullptr;

    const auto download = std::make_shared<SceneDownload>();
    // Set to the full number before the first quest, so that the count reaches zero only with the
    // last file.
    download->mPending = outdated.size();
    download->mStartTime = Time::GetRealTime();
    for (const std::string& path : outdated) {
        const int size = resources.GetRemoteResSize(path);
        download->mTotalSize += size;
        resources.CreateNewLoadQuest(path, static_cast<int>(AssetPRI::DownloadPRI_Superlative),
                                     [=](const DownResInfo& file) {
                                         const bool arrived = file.Result == DownloadResult::SUCCESS;
                                         download->mArrivedSize += arrived ? size : 0;
                                         // One failure keeps this false for good, though the
                                         // remaining files are still awaited.
                                         download->mAllArrived &= arrived;
                                         if (--download->mPending == 0) onEnd(download->mAllArrived);
                                     });
    }
    return download;
}

float SceneDownload::GetSceneResDownloadSpeed() const {
    const float elapsed = Time::GetRealTime() - mStartTime;
    // No time may have passed yet, which would divide by zero.
    return elapsed > 0 ? GetSceneResDownloadedSize() / elapsed : 0;
}

}  // namespace ferro
