// What is downloaded once the configuration server has answered.

#include <filesystem>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/FileHelperEx.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "shell/device/Ferro3DHelper.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/flow/ConfigRequestState.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"

namespace ferro {
namespace {

constexpr size_t kChecksPerFrame = 100;

bool IsAtRemoteVersion() {
    return ClientInfo::localResVersion() == ClientInfo::remoteResVersion;
}

std::optional<DiffFileList> ReadCheckpoint(FileType expectedType) {
    try {
        const std::string text = FileHelperEx::ReadAllText(DownloadManager::kCheckpointPath);
        DiffFileList files = DiffFileList::FromJson(JsonHelper::ToObject(text));
        // No checkpoint is written without files, and one for the other mode says nothing about this one.
        if (!files.list.empty() && files.file_type == expectedType) return files;
    } catch (const DataError& failure) {
        BLog::Log("[KeyPath] tmp_download.json: {0}", failure.what());
    }
    BLog::Log("[KeyPath] tmp_download.json is broken, go to download diff list");
    return std::nullopt;
}

/// The server's own lists that have to come with this batch.
DiffFileList GetServerLists(const MobileJsonTable& table, FileType fileType) {
    const bool isFull = ClientInfo::IsFullPackage();
    const int version = ClientInfo::remoteResVersion;
    DiffFileList lists;
    // Extraction needs the list of all files to tell which members are new.
    if (!isFull || fileType == FileType::ZipFile) {
        lists.Add(ResService::GetRemoteListPath(), {0, table.remote_file_md5, version, table.remote_file_size});
    }
    if (!isFull && !ResService::GetInstance().ignoreRemainJson) {
        lists.Add(ResService::GetRemainListPath(), {0, table.remain_file_md5, version, table.remain_file_size});
    }
    return lists;
}

/// A small package that was built at the server's version has nothing to update, yet cannot grow without the lists.
bool LacksAnyOf(const DiffFileList& lists) {
    return std::ranges::any_of(lists.list, [](const DiffFileList::Entry& list) {
        return !list.info.md5.empty() && ResService::GetInstance().CheckIsNeedUpdate(list.path, list.info.version);
    });
}

}  // namespace

void ConfigRequestState::DoUpdateStaff(MobileJsonTable table) {
    const FileType fileType = table.zip_mode;
    if (fileType == FileType::ZipFile) Controller().SetZipFileList(table.diff_file_list.GetPaths());

    const int temp = ResService::GetInstance().GetTempVersion();
    const int local = ClientInfo::localResVersion();
    if (temp == ClientInfo::remoteResVersion && temp != local) {
        std::error_code error;
        if (std::filesystem::exists(Paths::GetWritablePath(DownloadManager::kCheckpointPath), error)) {
            BLog::Log("[keypath] update with tmp_download.json");
            if (auto unfinished = ReadCheckpoint(fileType)) table.diff_file_list = std::move(*unfinished);
            return GoToDownload(std::move(table), fileType);
        }
        BLog::Log("[KeyPath] Can't find tmp_download.json");
    } else if (!ClientInfo::IsFullPackage()) {
        BLog::Log("[keypath] mini packege resource check diff_file_list");
    } else if (temp == local) {
        BLog::Log("[keypath] update with diff_file_list");
        return GoToDownload(std::move(table), fileType);
    } else {
        BLog::Log("[keypath] resource check diff_file_list");
    }
    mCheck = ClientRoot::StartCoroutineFunc(ResourceCheck(std::move(table), fileType));
}

Routine ConfigRequestState::ResourceCheck(MobileJsonTable table, FileType fileType) {
    if (table.diff_file_list.list.empty() && !IsAtRemoteVersion()) {
        BLog::Log("[keypath] GoToDownload  ClientInfo.localResVersion[{0}] ClientInfo.remoteResVersion[{1}]",
                  ClientInfo::localResVersion(), ClientInfo::remoteResVersion);
    }
    if (table.diff_file_list.list.empty() || fileType == FileType::ZipFile) {
        co_return GoToDownload(std::move(table), fileType);
    }

    const int run = mRun;
    _tipsConfig = Text("resource_check", "正在检查资源");
    mCheckIsShown = true;
    UILoadPanel::Get().ShowSimpleTipsPanel(_tipsConfig);
    co_await NextFrame();
    if (!IsRunning(run)) co_return;

    BLog::Log("[keypath] ResourceCheck begin");
    DiffFileList outdated;
    size_t checked = 0;
    for (const DiffFileList::Entry& file : table.diff_file_list.list) {
        if (ResService::GetInstance().CheckIsNeedUpdate(file.path, file.info.version))
            outdated.Add(file.path, file.info);
        if (++checked % kChecksPerFrame == 0) co_await NextFrame();
    }
    if (!outdated.list.empty() || !IsAtRemoteVersion()) {
        BLog::Log(
            "[keypath] GoToDownload  outResList.list.Count[{0}]  ClientInfo.localResVersion[{1}] "
            "ClientInfo.remoteResVersion[{2}]",
            outdated.list.size(), ClientInfo::localResVersion(), ClientInfo::remoteResVersion);
    }
    table.diff_file_list = std::move(outdated);
    GoToDownload(std::move(table), fileType);
    EndResourceCheck();
}

void ConfigRequestState::EndResourceCheck() {
    if (!std::exchange(mCheckIsShown, false)) return;
    BLog::Log("[keypath] ResourceCheck end");
    UILoadPanel::Get().CloseSimpletipsPanel();
}

void ConfigRequestState::GoToDownload(MobileJsonTable table, FileType fileType) {
    DiffFileList& files = table.diff_file_list;
    const DiffFileList lists = GetServerLists(table, fileType);
    if (files.list.empty() && IsAtRemoteVersion() && !LacksAnyOf(lists)) return Complete();
    UILoadPanel::Get().ShowTopTips(Text("downing_files", "正在下载最新文件"));
    if (files.list.empty() && ClientInfo::IsFullPackage()) return Complete();
    for (const auto& [path, info] : lists.list) {
        if (!files.Contains(path)) files.Add(path, info);
    }
    if (StopUnlessRecordable()) return;

    const int64_t space = Ferro3DHelper::getSDCardAvailaleSize();
    BLog::Log("[KeyPath] Available system space: {0}", space);
    if (files.size > space) return Controller().ToUpdateError(LoadingError::LS_SPACE_NOT_ENOUGH);
    if (ClientInfo::nowifi_download_tips && !Ferro3DHelper::isWifiConnected()) {
        return AskAboutMobileData(std::move(files), fileType);
    }
    Controller().ToFileDownload(std::move(files), fileType);
}

void ConfigRequestState::AskAboutMobileData(DiffFileList files, FileType fileType) {
    _isConfirmingUpdate = true;
    const int64_t size = files.size;
    UILoadPanel& panel = UILoadPanel::Get();
    panel.ShowTips(Text("confirm_update_tips", "你当前未使用Wifi，，是否使用手机流量下载资源?"));
    panel.ShowConfirmUpdateButton(true, size, [this, run = mRun, files = std::move(files), fileType](bool agreed) {
        if (!IsRunning(run)) return;
        if (agreed) {
            BLog::Log("[KeyPath]GoToDownload User sure to download resource without wifi");
            Controller().ToFileDownload(files, fileType);
        } else {
            BLog::Log("[KeyPath]GoToDownload User cancel download");
            Controller().ToUpdateError(LoadingError::LS_USER_CANCEL_UPDATE);
        }
    });
}

}  // namespace ferro
