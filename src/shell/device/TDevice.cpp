/*
 * Answers what the scripts and the runtime ask about the device by putting together host calls,
 * path helpers, stored preferences and the scripts' own tables. The device model and the web
 * screen sizes are kept in mutable members once known, so later calls do not ask again. The
 * language takes the longest path: a script run once, then the saved choice, then the scripts'
 * mapping and default, then a fixed fallback. File checks report failure by their result instead
 * of throwing, and the uploads are handed to PlatformMsgHandler.
 */
#include "shell/device/TDevice.h"

#include <filesystem>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/FileHelperEx.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/video/FullScreenMovie.h"
#include "platform/host/Desktop.h"
#include "platform/host/HostActivity.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "shell/device/WXHelper.h"

namespace ferro {
namespace {

void RunLanguageScript() {
    if (!LuaScriptMgr::DoString(FileHelperEx::ReadAllText("misc/loading.lua"))) {
        BLog::Log("[KeyPath] Read loading.lua error, reloading from shippedassets");
    }
}

// Used only when no language is saved. It does not store its answer, so until saveLanguage is
// called each getLocalLanguage comes through here again and follows the system's language and the
// scripts' tables as they then are.
std::string LanguageFor(const std::string& system) {
    BLog::Log("Not find player saved language, get language from systemLanguage, systemLanguage = {0}", system);
    // An empty system language is not accepted even if the table has an entry for it; it falls
    // through to default_language.
    if (const LuaValue mapped = LuaScriptMgr::GetLuaTable("LanguageMapTable")[system]; mapped && !system.empty()) {
        return mapped.ToString();
    }
    if (const LuaValue fallback = LuaScriptMgr::GetInstance().lua.GetGlobal("default_language")) {
        BLog::LogWarning("Language is unknow and get default language from lua, default language = {0}",
                         fallback.ToString());
        return fallback.ToString();
    }
    BLog::LogWarning("systemLanguage is unknow and not get default language from lua, set default language to en");
    return "en";
}

}  // namespace

TDevice& TDevice::GetInstance() {
    return Immortal<TDevice>();
}

std::string TDevice::getChannelId() const {
    return CallHost("GetChanelId");
}

// The first non-empty answer is kept. On the mini-game host WXHelper::Init must have run before:
// with an unfilled record the format gives a single space, which is not empty and would be kept.
// In the browser variant without that host neither branch applies and the model stays empty.
std::string TDevice::getDeviceModel() const {
    if (!deviceModel.empty()) return deviceModel;
    if (WebGL_Confing::IsWxRuntime) {
        deviceModel = fmt::format("{0} {1}", WXHelper::WxSystemInfo.brand, WXHelper::WxSystemInfo.model);
    } else if (!WebGL_Confing::IsWebglRuntime) {
        deviceModel = HostActivity::GetDeviceModel();
    }
    return deviceModel;
}

std::string TDevice::GetPlatForm() const {
    return Paths::GetPlatForm();
}

int TDevice::GetLocalResVersion() const {
    return ClientInfo::localResVersion();
}

int TDevice::GetUsedMemory() const {
    return ToInteger(getNativeHeapAllocateSize());
}

Vector2 TDevice::getScreenSize() const {
    return {Ferro3DHelper::getScreenWidth(), Ferro3DHelper::getScreenHeight()};
}

Vector2 TDevice::getScreenPhysicsSize() const {
    return {Ferro3DHelper::getScreenMetricsWidth(), Ferro3DHelper::getScreenMetricsHeight()};
}

Vector2 TDevice::GetWebGLScreenSize() const {
    // A width of 0 or less means the size is not known yet, so a host that answers 0 is asked
    // again at the next call. Once the width is positive, later changes of the screen are not
    // seen.
    if (m_WebGLScreenSize.x <= 0) {
        m_WebGLScreenSize = {Ferro3DHelper::GetWebScreenWidth(), Ferro3DHelper::GetWebScreenHeight()};
    }
    return m_WebGLScreenSize;
}

Vector2 TDevice::GetWebGLScreenAvailSize() const {
    if (m_WebGLScreenAvailSize.x <= 0) {
        m_WebGLScreenAvailSize = {Ferro3DHelper::GetWebScreenAvailWidth(), Ferro3DHelper::GetWebScreenAvailHeight()};
    }
    return m_WebGLScreenAvailSize;
}

std::string TDevice::getCachePath() const {
    // The trailing slash lets a caller append a file name directly.
    return Paths::m_temporary_cache_path + "/";
}

std::string TDevice::getWriteablePath(std::string_view url) const {
    return Paths::GetWritablePath(url);
}

// A folder is not a file here and gives false. The error_code overload turns a failed lookup into
// false too, where the plain one would throw.
bool TDevice::IsFileExist(const std::string& fileName) const {
    std::error_code failure;
    return std::filesystem::is_regular_file(fileName, failure);
}

bool TDevice::CreateDictionary(std::string_view file) const {
    const std::filesystem::path path = Paths::GetWritablePath(file);
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) BLog::LogError("CreateDirectory error   file[{0}]    error[{1}]", path.string(), failure.message());
    // Success is judged by the error code, because create_directories itself returns false when
    // the folder is already there, which is a good outcome here.
    return !failure;
}

std::string TDevice::getLocalLanguage() const {
    // The flag is set before the script runs, so the script runs once even if it fails, and a call
    // to this method from within the script would not start it again.
    if (!std::exchange(readConfig, true)) RunLanguageScript();
    // On a mini-game host the adapter stores nothing, so this reads as unsaved and the language is
    // worked out anew at each call.
    std::string lang = PlayerPrefsAdapter::GetString(GetLanguagePrefsKey(), "");
    if (lang.empty()) {
        lang = LanguageFor(getSystemLanguage());
    } else {
        BLog::Log("Get player saved language = {0}", lang);
    }
    // firstGet turns true at the first call and limits this log line to that one.
    if (!std::exchange(firstGet, true)) BLog::Log("Get Local Language :{0}", lang);
    return lang;
}

std::string TDevice::GetLanguagePrefsKey() const {
    // The key depends on the product name: a product called Demo uses Demo_LocalLanguage. If the
    // name changes, the saved choice is no longer found.
    return HostActivity::GetProductName() + "_LocalLanguage";
}

// Saving an empty language amounts to clearing the choice, since getLocalLanguage treats an empty
// value as none saved.
void TDevice::saveLanguage(std::string_view lang) const {
    BLog::Log("Save Language To:{0}", lang);
    PlayerPrefsAdapter::SetString(GetLanguagePrefsKey(), lang);
    PlayerPrefsAdapter::Save();
}

std::string TDevice::getSystemLanguage() const {
    return HostActivity::GetSystemLanguage();
}

void TDevice::OpenBowser(std::string_view url) const {
    BLog::Log("OpenBowser begin");
    Ferro3DHelper::OpenBowser(url);
}

void TDevice::UpdateLibrary(std::string_view fileName) const {
    BLog::Log("UpdatePhoto begin {0}", fileName);
    Ferro3DHelper::UpdateLibrary(fileName);
}

void TDevice::Vibrate() const {
    Desktop::FlashWindow();
}

void TDevice::PlayMovie(const std::string& path, Color bgColor, MovieControl controlMode,
                        MovieScaling scalingMode) const {
    // A leading slash alone does not make a full path: if no such file exists, the path is still
    // looked up as a resource.
    const bool isFullPath = path.starts_with('/') && IsFileExist(path);
    FullScreenMovie::Play(isFullPath ? path : Paths::GetReadablePath(path), bgColor, controlMode, scalingMode);
}

void TDevice::PostUploadLog(std::string_view platUserName) const {
    PlatformMsgHandler::GetInstance().StartPostUpload(platUserName, false);
}

void TDevice::PostUploadLogcat(std::string_view platUserName) const {
    const std::string path = PlatformMsgHandler::GetLogcatPath();
    // Without the file nothing is started; the caller learns of it only through the log.
    if (!IsFileExist(path)) return BLog::LogWarning("logcat file: ${0} not exists, can not upload logcat", path);
    PlatformMsgHandler::GetInstance().StartPostLogcat(platUserName);
}

void TDevice::PostProfilerData(std::string_view url) const {
    PlatformMsgHandler::GetInstance().StartPostUIProfilerFile(url);
}

void TDevice::PostNetProfilerData() const {
    PlatformMsgHandler::GetInstance().StartPostNetProfilerFile();
}

}  // namespace ferro
