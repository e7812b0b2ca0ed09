/*
 * Settles which resource files a scene needs, waits for those that have to be downloaded and then
 * tells the caller. Paths collected beforehand, joined in some modes by the service's remaining
 * file list, go into one check, whose answer comes back through a lambda. With nothing to fetch,
 * control goes straight to DownloadSceneResComplete, which runs the stored callback. Progress
 * reports read mDownload, which is emptied on completion.
 */
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "update/ResService.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

std::string ToResourcePath(std::string_view resName) {
    return Paths::NormalizePath(Paths::GetAssetPath(resName));
}

}  // namespace

void TerrainHelper::AddSceneResInfo(std::string_view resName) {
    // Normalized before the comparison, so that two spellings of one path take a single entry.
    std::string path = ToResourcePath(resName);
    if (std::ranges::count(mTmpResEnsureList, path) == 0) mTmpResEnsureList.push_back(std::move(path));
}

void TerrainHelper::AddPriorResInfo(std::string_view resName) {
    ResService::GetInstance().AddPriorResInfo(ToResourcePath(resName));
}

void TerrainHelper::StartDownloadResSilence(int threadNum) {
    if (WebGL_Confing::IsWebglRuntime) return;
    BLog::Log("KeyPath: StartDownloadResSilenceWithCoroutine !!!");
    ResService::GetInstance().StartDownLoadResSilence(threadNum);
}

std::vector<std::string> TerrainHelper::ListSceneFiles() const {
    std::vector<std::string> files;
    if (checkType == ResCheckType::CheckUI) {
        // Both slashes count: "res/gui/a" is taken, while "gui/a" is not, for want of the leading
        // one.
        std::ranges::copy_if(ResService::GetInstance().remainFileList, std::back_inserter(files),
                             [](const std::string& path) { return path.find("/gui/") != std::string::npos; });
    }
    files.insert(files.end(), mTmpResEnsureList.begin(), mTmpResEnsureList.end());
    return files;
}

void TerrainHelper::DownloadSceneRes(LuaFunction callback) {
    BLog::Log("[key-path] [ChangeScene]download resource in scene loading start");
    NotifyTipsStage("terrain_check_res");
    NotifyProgressStage("DownloadSceneRes");
    TerrianLoadCallback = std::move(callback);
    if (!ClientInfo::bSceneResDownload()) return DownloadSceneResComplete(true);
    CheckResource(checkType == ResCheckType::CheckAll ? ResService::GetInstance().remainFileList : ListSceneFiles());
}

void TerrainHelper::CheckResource(const std::vector<std::string>& resList) {
    // The number goes up before the start, so an answer from an earlier check no longer matches
    // and is dropped. A second answer from the same check finds mDownload empty.
    mDownload = SceneDownload::Start(resList, [self = Handle(this), check = ++mCheckNumber](bool allArrived) {
        if (self && self->mDownload && self->mCheckNumber == check) self->DownloadSceneResComplete(allArrived);
    });
    if (!mDownload) return DownloadSceneResComplete(true);
    NotifyTipsStage("terrain_download_res");
}

void TerrainHelper::ReportDownload() const {
    // The copy keeps the download alive to the last line, even if a notification leads to
    // mDownload being replaced.
    const std::shared_ptr<const SceneDownload> download = mDownload;
    if (!download || (checkType != ResCheckType::CheckUI && checkType != ResCheckType::CheckAll)) return;
    const float arrived = download->GetSceneResDownloadedSize();
    const float total = download->GetSceneResTotalSize();
    NotifyProgressStage("isDownLoadingRes", InverseLerp(0, total, arrived));
    NotifyTipsStage("isDownLoadingRes", arrived, total, download->GetSceneResDownloadSpeed());
}

void TerrainHelper::DownloadSceneResComplete(bool result) {
    // Callback and download are both taken out of the members first, so a callback that starts the
    // next download does not have its new state wiped here.
    const LuaFunction callback = std::exchange(TerrianLoadCallback, {});
    mDownload = nullptr;
    // Once a download has succeeded, a later failure does not clear this.
    mArrived.mResDownloadFinish |= result;
    NotifyTipsStage(result ? "scene_loading_finish" : "terrain_download_failed");
    if (result) NotifyProgressStage("DownloadSceneResComplete");
    callback();
}

void TerrainHelper::OnDownloadMessage(Handle<ScriptMessage> callback) {
    DownloadSceneRes(LuaFunction(ScriptMessage::ValueOf(callback)));
}

void TerrainHelper::OnCheckMessage(Handle<ScriptMessage> resList) {
    CheckResource(ScriptMessage::ValueOf(resList).As<std::vector<std::string>>());
}

}  // namespace ferro
