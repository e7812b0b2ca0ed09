/*
 * Takes the alerts that BLog raises, queues those of the scripts for an error window and posts
 * them to the error address when uploading is wanted. ListenToLog connects it to the log; after
 * that each alert goes through AlertWindow, which moves to the main thread, fills the queue and
 * calls Upload. Upload skips content whose key it has met before. The window side reads the queue
 * from the front and removes an entry itself. The remaining methods set log switches or pass
 * samples to the recorder.
 */
#include "shell/diagnostics/StatHelper.h"

#include <fmt/chrono.h>

#include <deque>
#include <unordered_set>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/Hashes.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "shell/device/TDevice.h"
#include "shell/diagnostics/ProfileRecordToFile.h"

namespace ferro {
namespace {

constexpr size_t kMostQueuedErrors = 6;
constexpr size_t kLongestWholeKey = 200;
constexpr size_t kCutKeyLength = 199;
constexpr int kUploadTimeoutMs = 15000;
constexpr int kUploadRetries = 3;

struct Errors {
    std::deque<std::string> mErrorList;
    std::unordered_set<std::string> g_error_md5_record;
};

std::deque<std::string>& Queue() {
    return Immortal<Errors>().mErrorList;
}

// Content of up to 200 UTF-16 units is hashed whole; from 201 units on only the first 199 count.
// Two long errors that differ only after that point therefore get the same key and count as one.
std::string KeyOf(const std::string& content) {
    const std::u16string units = ToUtf16(content);
    return Hashes::MD5Buffer(
        AsBytes(units.size() > kLongestWholeKey ? ToUtf8(units.substr(0, kCutKeyLength)) : content));
}

}  // namespace

FERRO_DESCRIBE(StatHelper) {}

StatHelper& StatHelper::Instance() {
    static Handle<StatHelper> instance;
    if (!instance) {
        const Handle<GameObject> object = GameObject::Create("StatHelper");
        // The component holds no queue itself, but its object has to outlast scene changes for the
        // handle to stay valid.
        object->KeepAcrossScenes();
        instance = object->AddComponent<StatHelper>();
    }
    return *instance;
}

void StatHelper::ListenToLog() {
    BLog::SetAlertWindow(AlertWindow);
    // The function reads the switch when it is called, so a later SetOpenLogDebug needs no new
    // registration.
    BLog::SetGetOpenLogDebug([] { return mOpenLogDebug.load(); });
}

void StatHelper::AlertWindow(const std::string& type, const std::string& content, bool isUpload) {
    // The queue and the set of keys have no lock, so an alert from another thread is posted to the
    // main one. The capture is by value because the caller's strings may be gone by the time it
    // runs.
    if (!MainThread::IsCurrent()) return MainThread::Post([=] { AlertWindow(type, content, isUpload); });

    const bool fromScripts = type.find(BLog::kRuntimeAlert) == std::string::npos;
    // When six errors are waiting, new ones are left out and the oldest stay. Runtime alerts are
    // not queued, but can still be uploaded below.
    if (mErrorPrint && fromScripts && Queue().size() < kMostQueuedErrors) Queue().push_back(content);
    if (isUpload && m_upload_lua_error) Upload(type, content);
}

void StatHelper::Upload(const std::string& type, const std::string& content) {
    const std::string key = KeyOf(content);
    // insert reports false for a key already present. The key stays whatever becomes of the
    // upload, so a repeating error is not posted again and again.
    if (!Immortal<Errors>().g_error_md5_record.insert(key).second) return;

    const std::string url = ClientInfo::GetErrorUrl();
    if (url.empty()) return BLog::Log("Have not get the ClientInfo.error_url, can't send wwwform");
    HttpForm form{{{"sys_type", TDevice::GetInstance().getDeviceModel()},
                   {"res_ver", std::to_string(CommonConst::kBuiltEngineVersion)},
                   {"code_type", type},
                   {"error_id", key},
                   {"msg", content},
                   {"cur_time", fmt::format("{:%Y-%m-%d %H:%M:%S}", fmt::localtime(std::time(nullptr)))},
                   {"code_ver", "0000"}}};
    HttpAccessor::GetInstance().StartRequestPostEx(url, AsyncHttpResponse, kUploadTimeoutMs, kUploadRetries,
                                                   std::move(form));
}

// The outcome is only logged; nothing is queued again from here.
void StatHelper::AsyncHttpResponse(const HttpRequestResult& result) {
    if (result.Status == HttpRequestResult::kOk) {
        BLog::Log("upload error log success, Http Status Code: {0}", result.Status);
    } else {
        BLog::Log("upload error log failed: {0}, Http Status Code: {1}", result.Error, result.Status);
    }
}

void StatHelper::SetNeedShowErrorWindow(bool flag) {
    mErrorPrint = flag;
}

bool StatHelper::NeedShowErrorWindow() {
    // Switching the window off hides the queued errors without removing them, so they show again
    // once it is switched on.
    return mErrorPrint && !Queue().empty();
}

// Returns a copy and leaves the entry in place. The caller must call RemoveFirstErrorInfo to reach
// the next one and to make room in a full queue.
std::string StatHelper::GetFirstErrorInfo() {
    return Queue().empty() ? "" : Queue().front();
}

void StatHelper::RemoveFirstErrorInfo() {
    if (!Queue().empty()) Queue().pop_front();
}

void StatHelper::SetOpenLogDebug(bool enable) {
    BLog::Log("set log debug : {0}", enable);
    mOpenLogDebug = enable;
}

void StatHelper::SetOpenLogModelDebug(bool enable) {
    BLog::Log("set model log debug : {0}", enable);
    mOpenLogModelDebug = enable;
}

void StatHelper::SetOpenLogEffectDebug(bool enable) {
    BLog::Log("set effect log debug : {0}", enable);
    mOpenLogEffectDebug = enable;
}

void StatHelper::ProfileRTFBeginSample(std::string_view name) {
    ProfileRecordToFile::BeginSample(name);
}

void StatHelper::ProfileRTFEndSample() {
    ProfileRecordToFile::EndSample();
}

}  // namespace ferro
