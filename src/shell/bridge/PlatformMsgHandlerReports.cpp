// Launch records and log uploads.

#include <fstream>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/Paths.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Settings.h"
#include "platform/io/Http.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/device/TDevice.h"
#include "shell/device/WXHelper.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordTimeoutSeconds = 10;
constexpr int kRecordRetries = 3;
// The channel with this name takes its log address from Settings instead of ClientInfo, and
// StartPostUpload does not check the upload switch for it.
constexpr std::string_view kChannelWithOwnEndpoint = "78";

// Builds the text fields that both kinds of upload share; fileType, "log" or "logcat", tells them
// apart. The file content is added later by the caller as "clientLog".
HttpForm UploadForm(std::string_view fileType, std::string_view platUserName) {
    const TDevice& device = TDevice::GetInstance();
    return {{{"appName", "Ostrakand"},
             {"appVersion", std::to_string(ClientInfo::localResVersion())},
             {"engineVersion", std::to_string(CommonConst::kBuiltEngineVersion)},
             {"ferroVersion", Application::kEngineVersion},
             {"client_uid", device.getDeviceId()},
             {"deviceInfo", device.getDeviceModel()},
             {"ditch_name", ClientInfo::DitchName},
             {"fileType", std::string(fileType)},
             {"game", "dodizedo"},
             {"netType", PlatformMsgHandler::GetNetType()},
             {"problemMsg", "log upload"},
             {"platUserName", std::string(platUserName)}}};
}

// Looks only at the top level of the data folder, so the logcat file in its Documents subfolder is
// not found here. The name part may stand anywhere in the file name.
std::vector<std::string> FindLogFiles(std::string_view namePart) {
    std::vector<std::string> files;
    // An empty string is found in every name, so without this return all files of the folder would
    // match.
    if (namePart.empty()) return files;
    std::error_code failure;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(Paths::m_persistent_data_path, failure)) {
        if (entry.is_regular_file(failure) && entry.path().filename().string().find(namePart) != std::string::npos) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the upload order repeatable.
    std::ranges::sort(files);
    return files;
}

std::string ReadBeginning(const std::string& file, size_t atMost) {
    std::string content(atMost, '\0');
    std::ifstream stream(file, std::ios::binary);
    // A file shorter than the limit sets the stream's fail state, yet gcount still tells what was
    // read: with atMost 1000, a 300-byte file gives 300 characters. A file that cannot be opened
    // gives 0 and so an empty string.
    content.resize(stream.read(content.data(), std::ssize(content)).gcount());
    return content;
}

}  // namespace

void PlatformMsgHandler::WebLog(std::string_view ac, int /*errcode*/) {
    if (CommonConst::IsIosShenhe) return;
    const TDevice& device = TDevice::GetInstance();
    const std::string platform = Paths::GetPlatForm();
    // In the mini game system_type is replaced by the platform that WXHelper reports, while
    // game_type stays "minigame". Elsewhere the two are equal.
    const std::pair<const char*, std::string> parameters[] = {
        {"ditch_name", ClientInfo::DitchName},
        {"client_uid", device.getDeviceId()},
        {"static_deviceid", device.getStaticDeviceid()},
        {"client_type", device.getDeviceModel()},
        {"system_type", platform == "minigame" ? WXHelper::WxSystemInfo.platform : platform},
        {"game_type", platform},
        {"ac", std::string(ac)},
    };
    HttpManager request;
    request.SetUrl(ClientInfo::StaticUrl);
    for (const auto& [name, value] : parameters) request.SetParams(name, value);
    request.SetConnectTimeOut(kRecordTimeoutSeconds);
    request.SetRetryCount(kRecordRetries);
    request.AsyncHttpRequest();
}

// The first match wins, so a device that reports both 3G and wifi is recorded as "3g". "default"
// means that none of the four checks held.
std::string PlatformMsgHandler::GetNetType() {
    const TDevice& device = TDevice::GetInstance();
    if (device.is2GConnected()) return "2g";
    if (device.is3GConnected()) return "3g";
    if (device.is4GConnected()) return "4g";
    return device.isWifiConnected() ? "wifi" : "default";
}

// Sends each matching log in a transfer of its own. The early returns leave is_upload_last_log as
// it was, so a call refused for the switch or an empty address can be repeated later.
void PlatformMsgHandler::StartPostUpload(std::string_view platUserName, bool reconnect) {
    BLog::Log("[Key Path] PostUpload Start Upload");
    if (is_upload_last_log) return;

    std::string url = ClientInfo::upLoad_clientLog_url;
    if (ClientInfo::DitchName == kChannelWithOwnEndpoint) {
        url = Settings::Get("log_report_url").AsString("http://127.0.0.1/log_report");
    } else if (!ClientInfo::upLoad_last_clientLog_flag) {
        return BLog::Log("upload log ===> False Open");
    }
    if (url.empty()) return BLog::LogWarning("StartPostUpload error, request_url is null or empty");

    // Built once and copied for each file, because the fields are the same and filling them
    // queries the device several times.
    const HttpForm fields = UploadForm("log", platUserName);
    // After a reconnect the current log is wanted: a path ending in "game_1.log" is cut to the
    // stem "game_1", which is then searched for. Without a log path the stem is empty and
    // FindLogFiles returns nothing.
    for (const std::string& file :
         FindLogFiles(reconnect ? fs::path(BLog::GetGameLogPath()).stem().string() : "last_log")) {
        BLog::Log(" Upload Last GameLog {0}", file);
        HttpForm form = fields;
        // The file's path goes in front as a first line, so the content can be matched to its
        // file. The size limit covers the content alone, not this line.
        form.AddBinaryData("clientLog", AsBytes(file + "\n" + ReadBeginning(file, maxUploadSize)));
        StartRoutine(PostData(url, std::move(form)));
    }
    // Raised as soon as the transfers are started, and also when no file matched, so a second call
    // returns early while they are still running.
    is_upload_last_log = true;
    BLog::Log("upload log ===> StartPostUpload");
}

std::string PlatformMsgHandler::GetLogcatPath() {
    return Paths::m_persistent_data_path + "/Documents/last_logcat.log";
}

// Unlike StartPostUpload, this has no exception for a channel: the switch must be on and the
// address must come from ClientInfo.
void PlatformMsgHandler::StartPostLogcat(std::string_view platUserName) {
    if (is_upload_logcat) {
        return BLog::Log("Upload logcat error, logcat has already uploaded, is_upload_logcat = {0}", true);
    }
    BLog::Log("upload logcat ===> StartPostLogcat");
    if (!ClientInfo::upLoad_last_clientLog_flag) {
        return BLog::LogWarning("upload logcat error. ClientInfo.upLoad_last_clientLog_flag = {0}", false);
    }
    if (ClientInfo::upLoad_clientLog_url.empty()) {
        return BLog::LogWarning("StartPostLogcat error, upLoad_logcat_url is null or empty");
    }

    HttpForm form = UploadForm("logcat", platUserName);
    const std::string path = GetLogcatPath();
    BLog::Log("last logcat Report-last_log.log path[{0}]", path);
    // When the file cannot be read, the form is still sent, with its text fields alone.
    if (const std::optional<Bytes> content = ReadFile(path)) {
        form.AddBinaryData("clientLog", *content);
    } else {
        BLog::LogWarning("upload logcat error. file not exist, log_path = {0}", path);
    }
    StartRoutine(PostData(ClientInfo::upLoad_clientLog_url, std::move(form)));
    is_upload_logcat = true;
    BLog::Log("Upload logcat finished.");
}

// Runs as a coroutine that checks the transfer once a frame. The parameters are taken by value
// because the routine lives on after its caller has returned, when references to the caller's
// variables would dangle.
Routine PlatformMsgHandler::PostData(std::string request_url, HttpForm form) {
    HttpRequest request{std::move(request_url), std::move(form)};
    request.maxBodySize = kMaxHttpReplySize;
    HttpOperation transfer(std::move(request));
    BLog::Log("PlatformMsgHandler PostData");
    while (!transfer.IsDone()) co_await NextFrame();

    is_upload_last_log = true;
    const HttpResponse& response = transfer.GetResponse();
    BLog::Log("Status Code: {0}", response.status);
    BLog::Log(response.Succeeded() ? AsText(response.body) : response.error);
}

void PlatformMsgHandler::StartPostNetProfilerFile() {
    BLog::Log("webgl环境兼容提示：StartPostNetProfilerFile");
}

// Empties a folder but keeps the folder itself. Both paths are made canonical before they are
// compared, which resolves links and ".." parts: with the root /data/app, /data/app/../x becomes
// /data/x and its relative form "../x" is refused. The root itself gives "." and is accepted, so
// passing it clears the whole writable area.
void PlatformMsgHandler::DeleteDir(const std::string& path) {
    // On a phone the system would keep this inside the application's own storage.
    const fs::path relative =
        fs::weakly_canonical(path).lexically_relative(fs::canonical(Paths::m_persistent_data_path));
    // Only the first component is compared, so a child folder named "..cache" still passes. An
    // empty result means that no relative form exists.
    if (relative.empty() || *relative.begin() == "..") {
        return BLog::LogError("DeleteDir: {0} is outside the writable area", path);
    }
    // The entries are collected before the first removal, because the standard leaves it
    // unspecified whether an open iterator notices changes to its folder. A path that does not
    // exist throws here.
    const std::vector<fs::path> entries(fs::directory_iterator(path), {});
    for (const fs::path& entry : entries) fs::remove_all(entry);
}

}  // namespace ferro
