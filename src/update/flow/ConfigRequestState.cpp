// The configuration request and its reply.

#include "update/flow/ConfigRequestState.h"

#include <filesystem>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "net/ConfuseParamUtil.h"
#include "net/HTTPParser.h"
#include "net/HttpAccessor.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/device/Ferro3DHelper.h"
#include "shell/device/TDevice.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/flow/ReplyScript.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"

namespace ferro {
namespace {

using enum LoadingError;

constexpr int kEngineVersion = 137129;
constexpr int kRequestTimeoutMs = 15'000;
constexpr int kRequestRetries = 3;
constexpr float kResendSeconds = 15;
constexpr int kMostResends = 3;
constexpr float kSecondAddressSeconds = 1;
/// For so long the wait moves the bar, by a hundredth a second.
constexpr float kShownWaitSeconds = 10;
constexpr float kProgressAtReply = 0.1f;
constexpr int kNotFound = 404;
constexpr int kMostNotFound = 2;

std::string BuildRequestUrl(const std::string& address) {
    return fmt::format(
        "{0}?ditch_name={1}&os_type={2}&local_res_version={3}&level={4}&real_local_res_version={5}&real_level={6}"
        "&sdk_version={7}&channel_id={8}&allow_download_sqlite={9}&engine_version={10}&package_name={11}"
        "&package_version={12}&res_config_ver={13}&allow_https=1",
        address, ClientInfo::DitchName, Paths::GetPlatForm(), ClientInfo::VersionForRequest(),
        ClientInfo::LevelForRequest(), ClientInfo::localResVersion(), ClientInfo::ResLevel(),
        ClientInfo::LocalSDKVersion, TDevice::GetInstance().getChannelId(), ClientInfo::AllowDownloadSqlite(),
        kEngineVersion, Ferro3DHelper::getPackageName(), Ferro3DHelper::getPackageVersion(), ClientInfo::ResConfigVer);
}

/// The numbers of the script section that the client reads.
constexpr const char* kNumberKeys[] = {"remote_version",     "force_update",     "upLoad_last_clientLog_flag",
                                       "open_urlrewrite",    "open_dllupdate",   "is_shenhe",
                                       "update_after_login", "login_in_loading", "ignore_remain_json"};

/// Refuses the section, before anything has changed, when a value that the client reads is of the wrong kind.
void CheckSettings(const ReplyScript& script) {
    for (const char* key : kNumberKeys) script.GetNumber(key);
    const std::string texts[] = {"res_root", "res_root_bak", Paths::GetPlatForm() + "_update_url", "error_url",
                                 "upLoad_clientLog_url"};
    for (const std::string& key : texts) script.GetText(key);
    const int option = script.GetNumber("force_update");
    if (option < static_cast<int>(ForceUpdateOption::NO_UPDATE) ||
        option > static_cast<int>(ForceUpdateOption::FORCE_UPDATE)) {
        throw DataError(fmt::format("force_update is no option of the client: {}", option));
    }
}

void TakeOverSettings(const ReplyScript& script) {
    const auto isOne = [&](const char* key) { return script.GetNumber(key) == 1; };
    ClientInfo::resRoot = script.GetText("res_root");
    ClientInfo::resRootBak = script.GetText("res_root_bak");
    ClientInfo::remoteResVersion = script.GetNumber("remote_version");
    ClientInfo::UpdateOption = static_cast<ForceUpdateOption>(script.GetNumber("force_update"));
    ClientInfo::forceUpdateUrl = script.GetText(Paths::GetPlatForm() + "_update_url");
    ClientInfo::error_url = script.GetText("error_url");
    ClientInfo::upLoad_clientLog_url = script.GetText("upLoad_clientLog_url");
    ClientInfo::upLoad_last_clientLog_flag = script.GetNumber("upLoad_last_clientLog_flag") != 0;
    ClientInfo::bOpenUrlRewrite = isOne("open_urlrewrite");
    ClientInfo::IsOpenDllUpdate = isOne("open_dllupdate");
    ClientInfo::IsUpdateAfterLogin = isOne("update_after_login");
    ClientInfo::IsCheckServer = isOne("is_shenhe");
    ClientInfo::login_in_loading = ClientInfo::login_in_loading && isOne("login_in_loading");

    ResService& service = ResService::GetInstance();
    if (script.Has("ignore_remain_json")) {
        service.ignoreRemainJson = isOne("ignore_remain_json");
        BLog::Log("key-path>>ignoreRemainJson: {0}", service.ignoreRemainJson);
    }
    BLog::Log("key-path>>resRoot: {0}", ClientInfo::resRoot);
    BLog::Log("key-path>>localVersion[{0}]  remoteVersion[{1}]  tempVersion[{2}]", ClientInfo::localResVersion(),
              ClientInfo::remoteResVersion, service.GetTempVersion());
    BLog::Log("key-path>>forceUpdateUrl: {0}", ClientInfo::forceUpdateUrl);
}

/// Also takes over the settings of a good reply. A malformed one gives none and changes nothing.
std::optional<MobileJsonTable> ReadReply(const HttpRequestResult& reply) {
    try {
        const bool isEnciphered = ConfuseParamUtil::IsEnabled() && !reply.Buffer.empty();
        const std::string text =
            isEnciphered ? ConfuseParamUtil::GetResultFromBinaryEncryptData(reply.Buffer) : reply.Content;
        if (text.empty()) {
            BLog::Log("key-path>> MobileConfigCallBack empry response");
            return std::nullopt;
        }
        MobileJsonTable table = MobileJsonTable::FromJson(JsonHelper::ToObject(HTTPParser::ParseBrisovaJson(text)));
        if (table.IsError()) return table;

        const std::string section = HTTPParser::ParseBrisovaLua(text);
        const ReplyScript script(section);
        CheckSettings(script);
        script.Publish();
        BLog::Log("[keypath]MobileTable_______   {0}", section);
        BLog::Log("[keypath]remote_version_______{0}", script.GetText("remote_version"));
        TakeOverSettings(script);
        return table;
    } catch (const std::exception& failure) {
        BLog::Log("key-path>>>>>>>>http请求更新失败:");
        BLog::Log("key-path>>>>>>>> {0}", failure.what());
        BLog::Log("key-path>>>>>>>> {0}", EngineLog::CaptureStackTrace());
        return std::nullopt;
    }
}

/// Offers or demands a newer program, as the server wishes. True when it is demanded.
bool CheckClientNeedUpdate() {
    // A tester's mark, with which any program may play.
    std::error_code error;
    if (std::filesystem::exists(fmt::format("{0}/../{1}/switch.mode", Paths::m_data_path, "ShippedAssets"), error)) {
        return false;
    }
    switch (ClientInfo::UpdateOption) {
        case ForceUpdateOption::NO_UPDATE: BLog::Log("key-path>>>>>>>> app no need to force update"); break;
        case ForceUpdateOption::NEED_CONFIRM_UPDATE: UILoadPanel::Get().popUpdateAlertView(false); break;
        case ForceUpdateOption::FORCE_UPDATE:
            BLog::Log("key-path>>>>>>>> app need force update");
            UILoadPanel::Get().popUpdateAlertView(true);
            return true;
    }
    return false;
}

}  // namespace

void ConfigRequestState::Enter() {
    ++mRun;
    _tipsConfig = Text("request_mobile_config", "正在发送更新请求");
    _bConfigResponsed = _resendConfig = _isConfirmingUpdate = false;
    _bConfigResponseFailedTimes = _requestCount = 0;
    _requestTime = _resendConfigTime = 0;

    if (!ClientInfo::SkipCheckInternetReachability() && !HasNetwork()) {
        return Controller().ToUpdateError(LS_NO_INTERNET_ERROR);
    }
    if (!Ferro3DHelper::checkSDCardUsable()) return Controller().ToUpdateError(LS_SD_CARD_UNMOUNT);

    UILoadPanel::Get().ShowTips(_tipsConfig);
    DownloadManager::GetInstance().Reset();
    ResService::GetInstance().StopDownloadOrWriteFile();
    ResService::GetInstance().Start();
    StartMobileConfigReqGet(ClientInfo::ConfigUrl);
}

void ConfigRequestState::Tick(float deltaTime) {
    if (!_isConfirmingUpdate) {
        if (const auto dots = mDots.Advance(deltaTime)) UILoadPanel::Get().ShowTips(_tipsConfig + *dots);
    }
    if (!_bConfigResponsed && IsCurrent()) ResendWhenDue(deltaTime);
}

void ConfigRequestState::Quit() {
    ClientRoot::StopCoroutineFunc(mCheck);
    EndResourceCheck();
}

void ConfigRequestState::ResendWhenDue(float deltaTime) {
    _requestTime += deltaTime;
    if (_requestTime > kResendSeconds) {
        if (_requestCount >= kMostResends) return Controller().ToUpdateError(LS_CONFIG_FILE_ERROR);
        _requestTime = 0;
        ++_requestCount;
        StartMobileConfigReqGet(ClientInfo::ConfigUrl);
    }
    if (_requestTime < kShownWaitSeconds) UILoadPanel::Get().SetProcess(_requestTime / 100);

    if (_resendConfig) return;
    _resendConfigTime += deltaTime;
    if (_resendConfigTime > kSecondAddressSeconds) {
        _resendConfig = true;
        StartMobileConfigReqGet(ClientInfo::ConfigUrl2);
    }
}

void ConfigRequestState::StartMobileConfigReqGet(const std::string& address) {
    PlatformMsgHandler::WebLog("config_request_s1", 0);
    std::string url = BuildRequestUrl(address);
    const bool obfuscated = ConfuseParamUtil::IsEnabled();
    // The log is uploaded, so it must not show what the cipher hides.
    BLog::Log("[EngineKeyPath] mobile config  : {0}", obfuscated ? ConfuseParamUtil::HideQueryValues(url) : url);

    std::optional<EncryptedForm> form;
    if (obfuscated) {
        // A request that cannot be built counts as one that was not answered.
        const auto encipher = [&] { form = EncryptedForm{ConfuseParamUtil::EncryptLinkParametersPost(url)}; };
        if (!Guarded("configuration request", encipher)) return;
        url = ConfuseParamUtil::ReplaceLinkInterfaceName(ConfuseParamUtil::GetAddress(url));
        BLog::Log("[EngineKeyPath] conf_mobile config ------->: {0}", url);
    } else {
        BLog::Log("[EngineKeyPath] conf_http closed");
    }
    HttpAccessor::GetInstance().StartRequestGetEx(
        url, [this, run = mRun](const HttpRequestResult& reply) { MobileConfigCallBack(run, reply); },
        kRequestTimeoutMs, kRequestRetries, std::nullopt, std::move(form));
}

void ConfigRequestState::MobileConfigCallBack(int run, const HttpRequestResult& reply) {
    BLog::Log("key-path>> MobileConfigCallBack nCode: {0}", reply.Status);
    BLog::Log("key-path>> MobileConfigCallBack error: {0}", reply.Error);
    if (_bConfigResponsed) return BLog::Log("[KeyPath] mobile config already success, ignore the second config");
    if (!IsRunning(run)) return BLog::Log("[KeyPath] mobile config of an ended run, ignore it");

    if (reply.Status == kNotFound && ++_bConfigResponseFailedTimes >= kMostNotFound) {
        BLog::Log("[KeyPath] 404 at first two times, directory to config error");
        return Controller().ToUpdateError(LS_CONFIG_FILE_ERROR);
    }
    if (reply.Status != HttpRequestResult::kOk) return;

    PlatformMsgHandler::WebLog("start_update_res_s1", 0);
    std::optional<MobileJsonTable> table = ReadReply(reply);
    if (!table) return;
    switch (table->status) {
        case MobileJsonTable::kConfigurationError: return Controller().ToUpdateError(LS_CONFIG_FILE_ERROR);
        case MobileJsonTable::kDiffListError: return Controller().ToUpdateError(LS_CONFIG_DIFF_FILE_ERROR);
        default: return Accept(std::move(*table));
    }
}

void ConfigRequestState::Accept(MobileJsonTable table) {
    _bConfigResponsed = true;
    UILoadPanel& panel = UILoadPanel::Get();
    panel.SetProcess(kProgressAtReply);

    if (ClientInfo::IsUpdateAfterLogin) {
        if (ClientInfo::UpdateOption == ForceUpdateOption::FORCE_UPDATE) ClientInfo::bSkipUpdate = true;
    } else if (CheckClientNeedUpdate()) {
        return Controller().ToUpdateError(LS_SDK_ERROR);
    }
    if (ClientInfo::bSkipUpdate) {
        BLog::Log("skip update");
        panel.ShowTips(Text("enter_game", "进入游戏中.."));
        return Complete();
    }

    panel.ShowLoadCircle(false);
    OpenLoginEarly();
    if (!ClientInfo::IsFullPackage()) {
        BLog::Log("key-path>>>>>>>>非满包要走更新流程");
    } else {
        BLog::Log("[KeyPath]no need to open resource download");
        if (ClientInfo::remoteResVersion == ClientInfo::localResVersion()) {
            BLog::Log("[KeyPath]MobileConfigCallBack set remote version download is true ");
            return Controller().ToUpdateFinish();
        }
        BLog::Log("key-path>>>>>>>>游戏资源需要更新");
    }
    Controller().bHasUpdate = true;
    DoUpdateStaff(std::move(table));
}

void ConfigRequestState::OpenLoginEarly() {
    if (ClientInfo::LoginMode != 1 || !ClientInfo::login_in_loading || !std::exchange(prelogin_flag, false)) return;
    BLog::Log("login_in_loading");
    PlatformMsgHandler::WebLog("arouse_sdk", 0);
    PlatformSDK::GetInstance().OpenLogin();
}

}  // namespace ferro
