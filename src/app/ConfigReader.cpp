#include "app/ConfigReader.h"

#include <ctime>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/ConfigSection.h"
#include "core/FileHelperEx.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "core/cookies/CookieFile.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/diagnostics/StatHelper.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/screens/ErrorWindow.h"
#include "ui/screens/FirstScreenCtrlProgress.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UILabelSDFExt.h"
#include "ui/toolkit/UIPanel.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"

namespace ferro {
namespace {

constexpr int kDefaultDownloadTimeoutSeconds = 120;
constexpr float kLongestFrameSeconds = 0.03f;

/// A key of the platform table and where its value goes. An absent key leaves the default.
template <class T>
struct PlatformKey {
    const char* name;
    T* target;
};

constexpr PlatformKey<int> kPlatformNumbers[] = {
    {"login_mode", &ClientInfo::LoginMode},          {"init_sdk_runtime", &ClientInfo::InitSdkInRuntime},
    {"res_config_ver", &ClientInfo::ResConfigVer},   {"logo_position_x", &ClientInfo::logoPositionX},
    {"logo_position_y", &ClientInfo::logoPositionY},
};

constexpr PlatformKey<bool> kPlatformSwitches[] = {
    {"is_sssprivate_link", &ClientInfo::IsPrivateCfuLink},
    {"skip_update", &ClientInfo::bSkipUpdate},
    {"appstore", &ClientInfo::bIsAppstore},
    {"no_loading_logo", &ClientInfo::bNoLoadingLogo},
    {"opensdk_in_loading", &ClientInfo::login_in_loading},
    {"nowifi_download_tips", &ClientInfo::nowifi_download_tips},
    {"open_report_statics", &ClientInfo::open_report_statics},
    {"is_ios_shenhe", &CommonConst::IsIosShenhe},
};

constexpr PlatformKey<std::string> kPlatformTexts[] = {
    {"ditch_name", &ClientInfo::DitchName},
    {"config_url", &ClientInfo::ConfigUrl},
    {"config_url2", &ClientInfo::ConfigUrl2},
    {"upload_error_url", &ClientInfo::error_url},
    {"sdk_version", &ClientInfo::LocalSDKVersion},
    {"plat_url_device_static", &ClientInfo::StaticUrl},
    {"sound_path", &Paths::sound_path},
    {"plat_url", &CommonConst::PlatUrl},
};

std::optional<Bytes> ReadShipped(const std::string& file) {
    if (!WebGL_Confing::IsWebglRuntime) return FileHelperEx::ReadAllBytesInShippedAsset(file);
    return WebGL_Confing::getFetchedFile ? WebGL_Confing::getFetchedFile(file) : std::nullopt;
}

/// The script's error. A missing file has none.
std::optional<std::string> RunForError(std::optional<Bytes> script, const std::string& name) {
    std::string error;
    LuaScriptMgr::DoFile(std::move(script), name, &error);
    return error.empty() ? std::nullopt : std::optional(error);
}

void ReadOrientation() {
    const std::string answer = CallHost("GetOrientation");
    ClientInfo::IsHorizontal = answer == "landscape" || Screen::GetWidth() > Screen::GetHeight();
    UIHelper::IsHorizontal = ClientInfo::IsHorizontal;
    BLog::Log(
        "[Engine KeyPath] The Screen.width And Screen.height of Game is {0}, {1}. Game is {2}. The "
        "PlatformSDK_CallPlatformFunc_GetOrientation is {3}",
        Screen::GetWidth(), Screen::GetHeight(), ClientInfo::IsHorizontal ? "Horizontal Screen" : "Vertical Screen",
        answer);
}

void ReadBrowserKeys(const ConfigSection& platform) {
    ClientInfo::RemoteVersionUrl = platform.GetText("remote_version_url").value_or("");
    BLog::Log("remote_version_url = {0}", ClientInfo::RemoteVersionUrl);
    if (ClientInfo::RemoteVersionUrl.empty()) {
        BLog::LogError("Platform not contain remote_version_url configuration, check it !");
    }
    const char* key = WebGL_Confing::IsWxPCRuntime ? "minigame_pc_lua_version" : "minigame_lua_version";
    ClientInfo::ResourceLuaVersion = platform.GetInt(key).value_or(ClientInfo::ResourceLuaVersion);
}

/// As the number yyyymmdd.
int LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void EndReviewModeAfter(int lastDay) {
    const int today = LocalDate();
    CommonConst::ShenheEndTime = lastDay;
    BLog::Log("[KeyPath]  ShenheEndTime {0} , NowTime {1}", lastDay, today);
    if (!CommonConst::IsIosShenhe) return;
    CommonConst::IsIosShenhe = lastDay >= today;
    BLog::Log(CommonConst::IsIosShenhe ? "[KeyPath] Within ShenHe Time" : "[KeyPath] No Longer Within ShenHe Time");
}

void ReadLogSwitches() {
    bool toConsole = BLog::m_out_to_console;
    ClientInfo::ReadConfigBool("PrintModule.out_to_console", toConsole);
    BLog::m_out_to_console = toConsole;
    BLog::m_out_to_file = ClientInfo::ReadConfigBool("PrintModule.out_to_file");
    BLog::Log("BLog.m_out_to_file {0}", BLog::m_out_to_file);
    BLog::m_log_by_stream_write = ClientInfo::ReadConfigBool("log_by_stream_write");
    BLog::m_log_by_agent = ClientInfo::ReadConfigBool("log_by_agent_write");
}

void ReadErrorReportSwitches() {
    ClientRoot::m_upload_runtime_error = ClientInfo::ReadConfigBool("upload_runtime_error");
    StatHelper::m_upload_lua_error = ClientInfo::ReadConfigBool("upload_lua_error");
    const bool showErrors = ClientInfo::ReadConfigBool("PrintModule.error_printer");
    StatHelper::SetNeedShowErrorWindow(showErrors);
    if (showErrors) ErrorWindow::CreateInstance();
    BLog::Log("upload_runtime_error {0}, upload_lua_error {1}", ClientRoot::m_upload_runtime_error,
              StatHelper::m_upload_lua_error);
}

void ReadThreadSettings() {
    if (const int count = ClientInfo::ReadConfigNumber("EngineModule.http_thread"); count != 0) {
        WWWDownloader2::threadNum = HttpAccessor::threadNum = count;
    }
    if (const int size = ClientInfo::ReadConfigNumber("thread_stack_size"); size != 0) {
        WWWDownloader2::threadStackSize = HttpAccessor::threadStackSize = size;
    }
}

void ReadResourceSwitches() {
    ResService& resources = ResService::GetInstance();
    resources.BResReadOutSide = ClientInfo::ReadConfigBool("read_out_res_first");
    BLog::Log("ResService BResReadOutSide: {0}", resources.BResReadOutSide);
    if (resources.BResReadOutSide && !WebGL_Confing::IsWebglRuntime) ConfigReader::ReadPlatformConfig();

    // Nothing else checks downloaded scripts, so only a value turns this off.
    resources.BCheckMd5 = RoundToInt(ClientInfo::FindConfigNumber("check_md5").value_or(1)) == 1;
    const int timeout = ClientInfo::ReadConfigNumber("res_download_timeout_second");
    resources.ResDownloadTimeoutSecond = timeout < 1 ? kDefaultDownloadTimeoutSeconds : timeout;
}

void ReadToolkitSwitches() {
    ClientInfo::ReadConfigBool("open_hook", UIHelper::is_open_hook);
    UIHelper::OnlyUseDynamicFont = ClientInfo::ReadConfigBool("only_use_dynamic_font");
    BLog::Log("only_use_dynamic_font {0}", UIHelper::OnlyUseDynamicFont);
    ClientInfo::ReadConfigBool("EngineModule.open_drawcall_static_batch", UIPanel::EnableStaticBatch);
    BLog::Log("Open UIDrawcall Static Batch {0}", UIPanel::EnableStaticBatch);
    ClientInfo::ReadConfigBool("EngineModule.use_const_bounds", UIDrawCall::useConstBounds);
    ClientInfo::ReadConfigBool("EngineModule.use_const_bounds", UIHelper::betterListTrimNeverDown);
}

void ReadCacheTimes() {
    const auto seconds = [](std::string_view key) { return ClientInfo::FindConfigNumber(key).value_or(0); };
    UIResourceManager::MinResCacheTime = seconds("EngineModule.atlas_min_cache");
    UIResourceManager::MaxResCacheTime = seconds("EngineModule.atlas_max_cache");
    UIResourceManager::SetCommonCacheTime(UIResourceManager::MinResCacheTime);
    UIResourceManager::IconCacheTime = seconds("EngineModule.icon_cache");
}

void ReadLabelSettings() {
    const std::pair<const char*, float*> tuning[] = {
        {"sdf_baseline_correction", &UILabelSDFExt::baselineCorrection},
        {"sdf_advance_correction", &UILabelSDFExt::advanceCorrection},
        {"sdf_space_correction", &UILabelSDFExt::sdfSpaceMultiplier},
        {"effect_advance_percentage_addition", &UILabelSDFExt::effect_advance}};
    for (const auto& [key, target] : tuning) *target = ClientInfo::FindConfigNumber(key).value_or(*target);

    std::string fontName, standard;
    ClientInfo::ReadConfigString("EngineModule.force_default_font_name", fontName);
    if (!fontName.empty()) BLog::Log("Use force Default Font Name [{0}]", fontName);
    UILabel::ForceDefaultFontName(fontName);
    ClientInfo::ReadConfigNumber("EngineModule.auto_use_bitmap_max_font", UILabel::autoUseBitmapMaxFontSize);
    ClientInfo::ReadConfigString("EngineModule.label_standard_char", standard);
    WexoText::standardString = standard.empty() ? WexoText::kUsualStandardString : ToUtf32(standard);
    WexoText::standardChar = WexoText::standardString.front();
}

void ReadKeyPath() {
    const ConfigSection config("ConfigTable");
    if (const std::optional<std::string> path = config ? config.GetText("lua_key_path") : std::nullopt) {
        Paths::lua_key_path = ReplaceAll(Trim(*path), "\\", "/");
    }
}

}  // namespace

void ConfigReader::ReadAllConfig() {
    Guarded("settings", CommonConst::ReadSettings);
    // Saved tables are read long after the start; a seed that none could be read under ends the run before it.
    Guarded("settings", Define::CFGFILE_SEED);
    ReadOrientation();
    ReadPlatformConfig();
    try {
        ReadEngineConfig();
        ReadDebugConfig();
    } catch (const std::exception& failure) {
        BLog::LogWarning("ReadEngineConfig exception. {0}", failure.what());
    }
}

void ConfigReader::ReadPlatformConfig() {
    const std::string file = WebGL_Confing::GetPlatformFile();
    LuaScriptMgr::DoFile(ReadShipped(file), file);
    const ConfigSection platform("PlatformTable.common");
    if (!platform) {
        BLog::LogError("读取platform 文件失败, PlatformTable.common为空");
        return FirstScreenCtrlProgress::ShowError(FirstScreenErrorState::ReadPlatformError);
    }

    for (const auto& [name, target] : kPlatformNumbers) *target = platform.GetInt(name).value_or(*target);
    for (const auto& [name, target] : kPlatformSwitches) *target = platform.GetSwitch(name).value_or(*target);
    for (const auto& [name, target] : kPlatformTexts) *target = platform.GetText(name).value_or(*target);
    UIHelper::openReportStatics = ClientInfo::open_report_statics;
    if (WebGL_Confing::IsWebglRuntime) ReadBrowserKeys(platform);
    platform.GetTable().Set("is_horizontal", ClientInfo::IsHorizontal ? "1" : "0");
    if (const std::optional<int> lastDay = platform.GetInt("shenhe_end_time")) EndReviewModeAfter(*lastDay);
    if (platform.GetSwitch("force_open_cfslinkl").value_or(false)) {
        ClientInfo::IsPrivateCfuLink = ClientInfo::IsTimeCfuLink = true;
    }
}

void ConfigReader::ReadEngineConfig() {
    const bool inBrowser = WebGL_Confing::IsWebglRuntime;
    const bool debug = !inBrowser && Settings::Get("debug_build").AsBool(false);
    const std::string file = debug ? "scriptspak/engineconfig_debug.lua" : "scriptspak/engineconfig.lua";
    BLog::Log("Load Engine Config {0}", file);

    auto error = RunForError(inBrowser ? ReadShipped(file) : FileHelperEx::ReadAllBytes(file), file);
    if (!error) return;
    BLog::LogError("EngineConfig Lua may have compile error, try load engineconfig from read only path, error = {0}",
                   *error);
    if (!inBrowser) {
        error = RunForError(ReadShipped(file), file);
        if (!error) return;
        BLog::LogError("Load engineconfig error, stop the game, error = {0}", *error);
    }
    FirstScreenCtrlProgress::ShowError(FirstScreenErrorState::ReadEngineConfigError);
}

void ConfigReader::ReadDebugConfig() {
    BLog::Log("ClientInfo Reload Debug Config");
    ReadLogSwitches();
    ReadErrorReportSwitches();
    ReadThreadSettings();
    ReadResourceSwitches();
    ReadToolkitSwitches();
    ReadCacheTimes();
    ReadLabelSettings();
    if (CommonConst::LuaObjectStatistic) ObjectTranslator::OpenLuaObjectStatistic();
    ReadKeyPath();
    Time::SetMaximumDeltaTime(kLongestFrameSeconds);
}

}  // namespace ferro
