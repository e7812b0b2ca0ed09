/*
 * Implements the steps of the update around the configuration request. Once the panel is shown,
 * the first start or a changed package is dealt with, and the request follows. Download and
 * extraction run in the background of their ticks and report through callbacks, which choose the
 * next step or an error. The steps share the records in ResService and one loading panel. A switch
 * through the controller quits the calling step within the call, so it comes last on its path, and
 * IsCurrent is asked after calls that may restart the update.
 */
#include "update/flow/UpdateStates.h"

#include <algorithm>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/download/ZipLoader.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"

namespace ferro {
namespace {

using enum LoadingError;

struct ErrorText {
    LoadingError code;
    const char* key;
    const char* fallback;
};

// Needs a row for every LoadingError, because UpdateErrorState uses the result of its search
// without checking for the end. The order of the rows does not matter, since they are found by
// code.
constexpr ErrorText kErrorList[] = {
    {LS_FILE_RELEASE_FAILED, "file_release_error", "文件释放失败"},
    {LS_CONFIG_FILE_ERROR, "request_config_error", "请求配置文件失败，请检查网络"},
    {LS_SDK_ERROR, "force_update", "当前客户端版本过低，请先更新客户端"},
    {LS_FILE_DOWNLOAD_ERROR, "file_download_error", "文件下载失败"},
    {LS_TIMEOUT, "file_download_timeout", "文件下载超时"},
    {LS_MD5_NOT_MATCH, "file_md5_not_match", "文件下载校验失败"},
    {LS_EXTRACT_ERROR, "extract_error", "解压文件失败"},
    {LS_PLATFORM_ERROR, "platform_error", "本地配置文件有误"},
    {LS_NO_INTERNET_ERROR, "wifi_error", "没有网络，请检查网络连接"},
    {LS_SPACE_NOT_ENOUGH, "no_space_error", "内存空间不足"},
    {LS_SD_CARD_UNMOUNT, "sd_card_unmount", "sd卡加载失败"},
    {LS_USER_CANCEL_UPDATE, "cancel_update_error", "您取消了更新"},
    {LS_SERVER_IS_UPDATING, "server_updating", "77正在更新，请骚等片刻再进入游戏"},
    {LS_CONFIG_PARAMTER_ERROR, "config_paramter_error", "请求配置参数错误"},
    {LS_CONFIG_DIFF_FILE_ERROR, "diff_file_error", "差异文件生成失败"},
};

/// Two decimals, and commas between the thousands.
std::string Figure(float value) {
    std::string text = fmt::format("{:.2f}", std::max(value, 0.0f));
    // Starts three digits before the decimal point, which is six characters from the end. The text
    // 1234567.00 has ten characters, so commas go in at 4 and then at 1, giving 1,234,567.00;
    // 999.00 starts at 0 and gets none.
    for (auto at = std::ssize(text) - 6; at > 0; at -= 3) text.insert(at, ",");
    return text;
}

}  // namespace

void ShowLoadingPanelState::Enter() {
    UILoadPanel::Get().IsProcessEnd = false;
}

void ShowLoadingPanelState::Tick(float /*deltaTime*/) {
    if (UILoadPanel::Get().IsShowComplete) Controller().ToFirstTimeGame();
}

void FirstTimeGameState::Enter() {
    const ResService& service = ResService::GetInstance();
    if (!service.HasInfoDatabase()) {
        // Neither a first start nor another package can be told. The package's version and level stand for the stored
        // ones, and whatever would have to be fetched stops the update before a file is changed.
        BLog::LogWarning("[keypath] The records cannot be read; this start takes the package's version and level");
        return Controller().ToConfigRequest();
    }
    const int version = ResService::GetPackageVersion();
    const int level = ResService::GetPackageLevel();
    // Stays 0 on a first start and for an unchanged package, so a value above 0 means that another
    // package has just been detected. An unchanged package goes on to the request without the
    // check for writable records.
    int installNumber = 0;
    const bool isFirst = service.CheckFirstEnterGame();
    if (isFirst) {
        SetUpFirstStart(version, level);
    } else {
        installNumber = DetectReinstall(version, level);
    }
    // What was not stored would be claimed as 0 to the server, and the package's scripts were not exported.
    if ((isFirst || installNumber > 0) && StopUnlessRecordable()) return;
    BLog::Log("[keypath] the user installed number is {0}", installNumber);
    Controller().ToConfigRequest();
}

// In both of the following, the records that close the case are written last, and only if the scripts were exported.
// Whatever goes wrong before is then made up for at the next start. While nothing can be recorded, nothing is exported.

void FirstTimeGameState::SetUpFirstStart(int version, int level) {
    PlatformMsgHandler::WebLog("FirstEnterGame", 0);
    BLog::Log("[keypath] First Time Enter Game. origin_version[{0}] origin_level[{1}]", version, level);
    UILoadPanel::Get().ShowTips(Text("first_enter_game", "如果您是第一次打开游戏,请耐心等待加载"));

    ResService& service = ResService::GetInstance();
    service.SetOriginLevel(level);
    service.SetOriginVersion(version);
    service.SetGlobalVersion(version);
    service.SetLocalLevel(level);
    service.SetTempVersion(version);
    service.SetInstallNumber(0);
    if (service.CanRecord() && LuaLoader::GetInstance().ExportLuaPak()) service.SetFirstEnterGameFlag(false);
}

// Returns 0 for the package already known, or else the raised install number. Any difference
// counts, a lower version too: with 120 stored, 110 in the package and install number 2, it
// returns 3 and the request starts from 110.
int FirstTimeGameState::DetectReinstall(int version, int level) {
    ResService& service = ResService::GetInstance();
    const int originVersion = service.GetOriginVersion();
    const int originLevel = service.GetOriginLevel();
    BLog::Log("level_in_package[{0}] version_in_package[{1}]", level, version);
    BLog::Log("level_in_db[{0}] version_in_db[{1}]", originLevel, originVersion);
    if (level == originLevel && version == originVersion) return 0;

    const int installNumber = service.getInstallNumber() + 1;
    service.SetInstallNumber(installNumber);
    BLog::Log("Re Install detected, change request version from {0} to {1} and level from {2} to {3}", originVersion,
              version, originLevel, level);
    service.SetGlobalVersion(version);
    service.SetLocalLevel(level);
    service.SetTempVersion(-1);
    // The origin values are what the comparison above reads. If the export fails they keep the old
    // package's numbers, so the next start finds the difference again and repeats this branch.
    if (service.CanRecord() && LuaLoader::GetInstance().ExportLuaPak()) {
        service.SetOriginVersion(version);
        service.SetOriginLevel(level);
    }
    return installNumber;
}

void FileDownloadState::Enter() {
    // The batch may bring a new one.
    ResService::GetInstance().CloseDataNetDB();
    downloading_tips = {Text("downloading_tips1", "已下载"), Text("downloading_tips2", "M/"),
                        Text("downloading_tips3", "M, 下载速度:"), Text("downloading_tips4", "KB/s")};
    mTipsConfig = Text("downing_files", "正在下载最新文件");
    UILoadPanel::Get().ShowTopTips(mTipsConfig);
    // Showing the tip may reach a script that restarts the update. A batch added after that would
    // belong to a step whose Quit has already run, and nothing here would reset it.
    if (!IsCurrent()) return;
    DownloadManager::GetInstance().AddBatchDownload(
        std::exchange(DownloadList, {}),
        [this](DownloadResult result, const auto& /*files*/) { UpdateDownloadCompleted(result); }, fileType);
}

void FileDownloadState::Tick(float deltaTime) {
    const DownloadManager& batch = DownloadManager::GetInstance();
    UILoadPanel& panel = UILoadPanel::Get();
    const auto& tips = downloading_tips;
    panel.ShowUpdateTips(tips[0] + Figure(batch.ShowDownSize()) + tips[1] + Figure(batch.TotalDownSize()) + tips[2] +
                         Figure(batch.ShowDownSpeed()) + tips[3]);
    // The download moves the bar from 0.1 to 1: with 30 of 120 loaded it stands at 0.25 * 0.9 +
    // 0.1 = 0.325. While the total is still 0 the bar is left alone, as the division would give no
    // usable number.
    if (batch.TotalDownSize() > 0) panel.SetProcess(batch.ShowDownSize() / batch.TotalDownSize() * 0.9f + 0.1f);
    if (const auto dots = mDots.Advance(deltaTime)) panel.ShowTips(mTipsConfig + *dots);
}

void FileDownloadState::Quit() {
    DownloadManager::GetInstance().Reset();
    // Counterpart of the close in Enter. As it stands in Quit, it runs on success, on an error and
    // on a restart alike, so the following step finds the database reopened.
    ResService::GetInstance().OpenDataNetDB();
}

// Receives the result of the batch and picks the next step. UNHANDLE changes nothing, each failure
// goes to the error state, and only SUCCESS gets past the switch.
void FileDownloadState::UpdateDownloadCompleted(DownloadResult result) {
    switch (result) {
        case DownloadResult::UNHANDLE: return;
        case DownloadResult::FAILED: return Controller().ToUpdateError(LS_FILE_DOWNLOAD_ERROR);
        case DownloadResult::TIME_OUT: return Controller().ToUpdateError(LS_TIMEOUT);
        case DownloadResult::MD5_NOT_MATCH:
            // With LoginMode 0 the player sees a mismatch as a server that is being updated,
            // number 71, and otherwise as a failed check, number 31.
            return Controller().ToUpdateError(ClientInfo::LoginMode != 0 ? LS_MD5_NOT_MATCH : LS_SERVER_IS_UPDATING);
        case DownloadResult::SUCCESS: break;
    }

    UILoadPanel::Get().ShowUpdateTips("");
    BLog::Log("key->path>>>>> download complete file completed");
    // Loose files need no further work, whereas packs still have to be extracted and for that need
    // the server's list reloaded first.
    if (fileType != FileType::ZipFile) {
        Complete();
    } else if (ResService::GetInstance().ReloadRemoteVersionJson()) {
        Controller().ToFileExtract();
    } else {
        // Without the server's list every member would be skipped as current.
        Controller().ToUpdateError(LS_EXTRACT_ERROR);
    }
}

void FileExtractState::Enter() {
    mWorking = false;
    mTipsConfig = Text("extracting_file", "正在解压文件");
    UILoadPanel::Get().ShowTips(mTipsConfig);
}

void FileExtractState::Tick(float deltaTime) {
    ZipLoader& extractor = ZipLoader::GetInstance();
    // Starts the extraction once per entry, since Enter clears the flag. Starting in the first
    // tick means that even a result reported at once arrives after the switch to this step is
    // complete.
    if (!std::exchange(mWorking, true)) {
        extractor.UnzipFile(extractList, [](ZipLoader::UnzipResult result) {
            if (result != ZipLoader::UnzipResult::Success) return Controller().ToUpdateError(LS_EXTRACT_ERROR);
            BLog::Log("key->path>>>>> unzip file completed");
            Complete();
        });
    }
    if (const auto dots = mDots.Advance(deltaTime)) UILoadPanel::Get().ShowTips(mTipsConfig + *dots);
    extractor.OnUpdate();
}

void FileExtractState::Quit() {
    // After a restart, this run's result must not pass for the next one's.
    ZipLoader::GetInstance().Abort();
}

// Stores the new version, lets the client reload and only then declares the update finished. The
// order counts: the reload already finds the new version stored, and the flag at the end stops the
// controller's ticks.
void UpdateFinishState::Enter() {
    UILoadPanel& panel = UILoadPanel::Get();
    ResService& service = ResService::GetInstance();
    panel.ShowLoadCircle(false);
    const std::string entering = Text("enter_game", "进入游戏中..");
    if (ClientInfo::IsFullPackage()) {
        panel.ShowTips(entering);
        panel.SetProcess(1);
    } else {
        panel.ShowTopTips(entering);
    }

    // Review mode comes straight here: nobody has exported the scripts, and no server has named a version.
    if (CommonConst::IsIosShenhe) LuaLoader::GetInstance().ExportLuaPak();
    if (!ClientInfo::bSkipUpdate) {
        // Without a version from the server, which is 0 here, the local one stays as it is.
        if (ClientInfo::remoteResVersion != 0) ClientInfo::SetLocalResVersion(ClientInfo::remoteResVersion);
        service.OnUpdateFinish();
    }
    PlatformMsgHandler::WebLog("update_res_end", 0);
    // Calls a copy of the hook, so the function stays alive even if the reload replaces the hook
    // or the controller that holds it.
    if (const auto reload = Controller().reloadClient) Guarded("reload", reload);
    // The reload may have started a new run. Setting isUpdateFinish after that would stop the
    // ticks of that run, because ToShowPanel has already cleared the flag for it.
    if (!IsCurrent()) return;

    if (ClientInfo::IsFullPackage()) service.StopDownloadThread();
    Controller().isUpdateFinish = true;
}

void UpdateErrorState::Enter() {
    const ErrorText& row = *std::ranges::find(kErrorList, UpdateError, &ErrorText::code);
    const std::string text = Text(row.key, row.fallback);
    const int code = static_cast<int>(UpdateError);

    UILoadPanel& panel = UILoadPanel::Get();
    panel.ShowLoadCircle(false);
    PlatformMsgHandler::WebLog("update_res_error", code);
    // A cancelled update gets a plain tip without a number. Any other error shows its text, the
    // label and the code: with the fallbacks, a failed download reads 文件下载失败   错误码(22).
    if (UpdateError == LS_USER_CANCEL_UPDATE) {
        panel.ShowTips(text);
    } else {
        panel.ShowErrTips(fmt::format("{0}   {1}({2})", text, Text("error_code", "错误码"), code));
    }
    ResService::GetInstance().StopDownloadOrWriteFile();
}

// Only the lack of a network is left from here: it is polled each frame, and the first connection
// of any kind restarts the update. Any other error returns at the first line and stays on the
// screen.
void UpdateErrorState::Tick(float /*deltaTime*/) {
    if (UpdateError != LS_NO_INTERNET_ERROR || !HasNetwork()) return;
    BLog::Log("[KeyPath] Network back to normal, quit update error state, net type is {0}",
              PlatformMsgHandler::GetNetType());
    UILoadPanel::Get().RestartResUpdate();
}

}  // namespace ferro
