#include "support/UpdateState.h"

#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "support/EngineState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/download/WWWDownloader2.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"

namespace ferro::test {
namespace {

// What the platform file and the configuration reply write of the client's description, and what tests of the update
// set with them; harmless where the core's own steps put them back too.
void KeepDescription() {
#define FERRO_KEEP(variable) KeptValues::Keep(#variable, variable);
    FERRO_KEEP(ClientInfo::IsHorizontal)
    FERRO_KEEP(ClientInfo::LoginMode)
    FERRO_KEEP(ClientInfo::DitchName)
    FERRO_KEEP(ClientInfo::ConfigUrl)
    FERRO_KEEP(ClientInfo::ConfigUrl2)
    FERRO_KEEP(ClientInfo::StaticUrl)
    FERRO_KEEP(ClientInfo::RemoteVersionUrl)
    FERRO_KEEP(ClientInfo::LocalSDKVersion)
    FERRO_KEEP(ClientInfo::InitSdkInRuntime)
    FERRO_KEEP(ClientInfo::IsPrivateCfuLink)
    FERRO_KEEP(ClientInfo::IsTimeCfuLink)
    FERRO_KEEP(ClientInfo::bSkipUpdate)
    FERRO_KEEP(ClientInfo::ResourceLuaVersion)
    FERRO_KEEP(ClientInfo::ResConfigVer)
    FERRO_KEEP(ClientInfo::bIsAppstore)
    FERRO_KEEP(ClientInfo::bNoLoadingLogo)
    FERRO_KEEP(ClientInfo::logoPositionX)
    FERRO_KEEP(ClientInfo::logoPositionY)
    FERRO_KEEP(ClientInfo::login_in_loading)
    FERRO_KEEP(ClientInfo::nowifi_download_tips)
    FERRO_KEEP(ClientInfo::open_report_statics)
    FERRO_KEEP(ClientInfo::error_url)
    FERRO_KEEP(ClientInfo::IsCheckServer)
    FERRO_KEEP(ClientInfo::upLoad_last_clientLog_flag)
    FERRO_KEEP(ClientInfo::upLoad_clientLog_url)
    FERRO_KEEP(ClientInfo::resRoot)
    FERRO_KEEP(ClientInfo::resRootBak)
    FERRO_KEEP(ClientInfo::remoteResVersion)
    FERRO_KEEP(ClientInfo::forceUpdateUrl)
    FERRO_KEEP(ClientInfo::bOpenUrlRewrite)
    FERRO_KEEP(ClientInfo::UpdateOption)
    FERRO_KEEP(ClientInfo::IsOpenDllUpdate)
    FERRO_KEEP(ClientInfo::IsUpdateAfterLogin)
    FERRO_KEEP(ClientInfo::PlayerLevel)
    FERRO_KEEP(CommonConst::OpenOBB)
    FERRO_KEEP(CommonConst::IsIosShenhe)
    FERRO_KEEP(CommonConst::BackGDownloadCntPerF)
    // The layers above fill these.
    FERRO_KEEP(UpdateRes::GetHooks())
    // The configuration fills these.
    FERRO_KEEP(WWWDownloader2::threadNum)
    FERRO_KEEP(WWWDownloader2::threadStackSize)
#undef FERRO_KEEP
}

void PutBackUpdate() {
    // The batch ends first, so that nothing is fed to the service once it has started afresh, and the service before
    // the controller, whose states its callbacks may reach.
    DownloadManager::GetInstance().Reset();
    DownloadManager::GetInstance() = DownloadManager();
    ResService::GetInstance().StartAfresh();
    UILoadPanel::StartAfresh();
    UpdateControllerEx::GetInstance().StartAfresh();
    UpdateRes::UnloadRes();
    UpdateRes::confirmCallback = nullptr;
    // The update lists the script packages and copies them out of the package, which a later test no longer has.
    LuaLoader::GetInstance() = LuaLoader();
}

}  // namespace

void AddUpdateSteps() {
    static const bool added = [] {
        AddEngineSteps();
        KeepDescription();
        ProcessState::AfterEachTest("the update", PutBackUpdate);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
