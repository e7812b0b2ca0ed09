#include "support/UpdateState.h"

#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "support/ProcessState.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/download/WWWDownloader2.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"

namespace ferro::test {
namespace {

/// What the platform file and the configuration reply write of the client's description, and the tests of the update
/// with them, as the program began with it.
struct Description {
    bool IsHorizontal = ClientInfo::IsHorizontal;
    int LoginMode = ClientInfo::LoginMode;
    std::string DitchName = ClientInfo::DitchName;
    std::string ConfigUrl = ClientInfo::ConfigUrl;
    std::string ConfigUrl2 = ClientInfo::ConfigUrl2;
    std::string StaticUrl = ClientInfo::StaticUrl;
    std::string RemoteVersionUrl = ClientInfo::RemoteVersionUrl;
    std::string LocalSDKVersion = ClientInfo::LocalSDKVersion;
    int InitSdkInRuntime = ClientInfo::InitSdkInRuntime;
    bool IsPrivateCfuLink = ClientInfo::IsPrivateCfuLink;
    bool IsTimeCfuLink = ClientInfo::IsTimeCfuLink;
    bool bSkipUpdate = ClientInfo::bSkipUpdate;
    int ResourceLuaVersion = ClientInfo::ResourceLuaVersion;
    int ResConfigVer = ClientInfo::ResConfigVer;
    bool bIsAppstore = ClientInfo::bIsAppstore;
    bool bNoLoadingLogo = ClientInfo::bNoLoadingLogo;
    int logoPositionX = ClientInfo::logoPositionX;
    int logoPositionY = ClientInfo::logoPositionY;
    bool login_in_loading = ClientInfo::login_in_loading;
    bool nowifi_download_tips = ClientInfo::nowifi_download_tips;
    bool open_report_statics = ClientInfo::open_report_statics;
    std::string error_url = ClientInfo::error_url;
    bool IsCheckServer = ClientInfo::IsCheckServer;
    bool upLoad_last_clientLog_flag = ClientInfo::upLoad_last_clientLog_flag;
    std::string upLoad_clientLog_url = ClientInfo::upLoad_clientLog_url;
    std::string resRoot = ClientInfo::resRoot;
    std::string resRootBak = ClientInfo::resRootBak;
    int remoteResVersion = ClientInfo::remoteResVersion;
    std::string forceUpdateUrl = ClientInfo::forceUpdateUrl;
    bool bOpenUrlRewrite = ClientInfo::bOpenUrlRewrite;
    ForceUpdateOption UpdateOption = ClientInfo::UpdateOption;
    bool IsOpenDllUpdate = ClientInfo::IsOpenDllUpdate;
    bool IsUpdateAfterLogin = ClientInfo::IsUpdateAfterLogin;
    int PlayerLevel = ClientInfo::PlayerLevel;

    bool OpenOBB = CommonConst::OpenOBB;
    bool IsIosShenhe = CommonConst::IsIosShenhe;
    int BackGDownloadCntPerF = CommonConst::BackGDownloadCntPerF;

    int downloadThreads = WWWDownloader2::threadNum;
    int downloadStackSize = WWWDownloader2::threadStackSize;

    void PutBack() const {
        ClientInfo::IsHorizontal = IsHorizontal;
        ClientInfo::LoginMode = LoginMode;
        ClientInfo::DitchName = DitchName;
        ClientInfo::ConfigUrl = ConfigUrl;
        ClientInfo::ConfigUrl2 = ConfigUrl2;
        ClientInfo::StaticUrl = StaticUrl;
        ClientInfo::RemoteVersionUrl = RemoteVersionUrl;
        ClientInfo::LocalSDKVersion = LocalSDKVersion;
        ClientInfo::InitSdkInRuntime = InitSdkInRuntime;
        ClientInfo::IsPrivateCfuLink = IsPrivateCfuLink;
        ClientInfo::IsTimeCfuLink = IsTimeCfuLink;
        ClientInfo::bSkipUpdate = bSkipUpdate;
        ClientInfo::ResourceLuaVersion = ResourceLuaVersion;
        ClientInfo::ResConfigVer = ResConfigVer;
        ClientInfo::bIsAppstore = bIsAppstore;
        ClientInfo::bNoLoadingLogo = bNoLoadingLogo;
        ClientInfo::logoPositionX = logoPositionX;
        ClientInfo::logoPositionY = logoPositionY;
        ClientInfo::login_in_loading = login_in_loading;
        ClientInfo::nowifi_download_tips = nowifi_download_tips;
        ClientInfo::open_report_statics = open_report_statics;
        ClientInfo::error_url = error_url;
        ClientInfo::IsCheckServer = IsCheckServer;
        ClientInfo::upLoad_last_clientLog_flag = upLoad_last_clientLog_flag;
        ClientInfo::upLoad_clientLog_url = upLoad_clientLog_url;
        ClientInfo::resRoot = resRoot;
        ClientInfo::resRootBak = resRootBak;
        ClientInfo::remoteResVersion = remoteResVersion;
        ClientInfo::forceUpdateUrl = forceUpdateUrl;
        ClientInfo::bOpenUrlRewrite = bOpenUrlRewrite;
        ClientInfo::UpdateOption = UpdateOption;
        ClientInfo::IsOpenDllUpdate = IsOpenDllUpdate;
        ClientInfo::IsUpdateAfterLogin = IsUpdateAfterLogin;
        ClientInfo::PlayerLevel = PlayerLevel;

        CommonConst::OpenOBB = OpenOBB;
        CommonConst::IsIosShenhe = IsIosShenhe;
        CommonConst::BackGDownloadCntPerF = BackGDownloadCntPerF;

        WWWDownloader2::threadNum = downloadThreads;
        WWWDownloader2::threadStackSize = downloadStackSize;
    }
};

/// Noted when the steps are added, before any test has run.
const Description& Noted() {
    static const Description description;
    return description;
}

void PutBackUpdate() {
    // The batch ends first, so that nothing is fed to the service once it has started afresh, and the service before
    // the controller, whose states its callbacks may reach.
    DownloadManager::GetInstance().Reset();
    DownloadManager::GetInstance() = DownloadManager();
    ResService::GetInstance().StartAfresh();
    UILoadPanel::StartAfresh();
    UpdateControllerEx::GetInstance().StartAfresh();
    UpdateRes::confirmCallback = nullptr;
    // The update lists the script packages and copies them out of the package, which a later test no longer has.
    LuaLoader::GetInstance() = LuaLoader();
}

}  // namespace

void AddUpdateSteps() {
    static const bool added = [] {
        Noted();
        ProcessState::AfterEachTest("the client's description", [] { Noted().PutBack(); });
        ProcessState::AfterEachTest("the update", PutBackUpdate);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
