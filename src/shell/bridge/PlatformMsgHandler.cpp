/*
 * Takes the messages that the host sends as a name and a text and routes them to the part of the
 * game that waits for them. OnEnable subscribes to the host and forwards each message to the
 * component's own game object, where the table below maps its name to a handler. Most handlers
 * pass the text on to PlatformSDK, ImagePicker or SoundRecorder. Answers to web requests instead
 * go to the Lua callbacks kept here by RequestThroughHost.
 */
#include "shell/bridge/PlatformMsgHandler.h"

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/host/HostActivity.h"
#include "shell/bridge/ImagePicker.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/bridge/SoundRecorder.h"

namespace ferro {
namespace {

// Named constants rather than plain literals, because LogLifeCycle takes its name as a reference
// template argument, which needs an object with static storage.
constexpr std::string_view kOnStart = "OnStart", kOnPause = "OnPause", kOnStop = "OnStop", kOnRestart = "OnRestart",
                           kOnResume = "OnResume";

}  // namespace

// The strings are what the host sends, so a handler can be renamed in C++ but its string cannot be
// changed on this side alone.
FERRO_DESCRIBE(PlatformMsgHandler) {
    using Self = PlatformMsgHandler;
    type.Message<&Self::LoginResult>("LoginResult");
    type.Message<&Self::AndroidJavaLog>("AndroidJavaLog");
    type.Message<&Self::IosOcLog>("IosOcLog");
    type.Message<&Self::ImagePicker_OnPickFinish>("ImagePicker_OnPickFinish");
    type.Message<&Self::SoundRecorderHelper_OnRecordFinish>("SoundRecorderHelper_OnRecordFinish");
    type.Message<&Self::SoundRecorderHelper_VolumeChanged>("SoundRecorderHelper_VolumeChanged");
    type.Message<&Self::HttpGetResponse>("HttpGetResponse");
    type.Message<&Self::HttpGetResponseFor>("HttpGetResponseFor");
    type.Message<&Self::CallScriptFunc>("CallScriptFunc");
    type.Message<&Self::DYJBHS>("DYJBHS");
    type.Message<&Self::QuitGame>("QuitGame");
    // One template serves the five life cycle messages; the same constant picks the instance and
    // names the message.
    type.Message<&Self::LogLifeCycle<kOnStart>>(kOnStart);
    type.Message<&Self::LogLifeCycle<kOnPause>>(kOnPause);
    type.Message<&Self::LogLifeCycle<kOnStop>>(kOnStop);
    type.Message<&Self::LogLifeCycle<kOnRestart>>(kOnRestart);
    type.Message<&Self::LogLifeCycle<kOnResume>>(kOnResume);
    type.Message<&Self::StartPostLogcat>("StartPostLogcat");
    type.Message<&Self::StartPostUIProfilerFile>("StartPostUIProfilerFile");
    type.Message<&Self::StartPostNetProfilerFile>("StartPostNetProfilerFile");
    type.Message<&Self::DeleteDir>("DeleteDir");
}

// Can be called repeatedly, since a component that is already there is reused. Without the object,
// instance stays as it was.
void PlatformMsgHandler::Init() {
    if (const Handle<GameObject> object = GameObject::Find(kObjectName)) {
        instance = object->GetOrAddComponent<PlatformMsgHandler>();
    }
}

PlatformMsgHandler& PlatformMsgHandler::GetInstance() {
    if (!instance) {
        // The object must exist before Init, which looks it up by name. One made here is kept
        // across scenes so that host messages still have a receiver after a scene change.
        if (!GameObject::Find(kObjectName)) GameObject::Create(kObjectName)->KeepAcrossScenes();
        Init();
    }
    return *instance;
}

void PlatformMsgHandler::OnEnable() {
    isPause = isFocus = false;
    // The handlers capture this, so their subscriptions live in the member that OnDisable clears.
    // Enabling again fills it anew.
    mSubscriptions = {
        HostActivity::Messages().Subscribe(
            [this](const std::string& name, const std::string& text) { GetGameObject().SendMessage(name, text); }),
        Application::PauseChanged().Subscribe([this](bool paused) { OnPauseChanged(paused); }),
        Application::FocusChanged().Subscribe([this](bool focused) { OnFocusChanged(focused); }),
        Application::Quitting().Subscribe(BLog::QuitGame),
    };
}

// Script hears of the change before the SDK does. Going to the background calls CallPauseEvent,
// and coming back calls CallReBackEvent.
void PlatformMsgHandler::OnPauseChanged(bool paused) {
    isPause = paused;
    BLog::Log("Pause changed: isPause = {0}, isFocus = {1}", isPause, isFocus);
    LuaScriptMgr::CallLuaFunction("OnBackstageFlag", paused);
    paused ? PlatformSDK::GetInstance().CallPauseEvent() : PlatformSDK::GetInstance().CallReBackEvent();
}

// Only records the state; unlike a pause, it is reported to neither script nor SDK.
void PlatformMsgHandler::OnFocusChanged(bool focused) {
    isFocus = focused;
    BLog::DummyLog(BLog::Format("Focus changed: isPause = {0}, isFocus = {1}", isPause, isFocus));
}

void PlatformMsgHandler::LoginResult(const std::string& result) {
    // The result is a credential, and logs are uploaded.
    BLog::Log("CallBack LoginResult, Data:{0}", result.size());
    // The SDK gets the full text, while the log line holds its length: a result of 32 characters
    // is logged as 32.
    PlatformSDK::GetInstance().nativeLoginCallback(result);
}

void PlatformMsgHandler::AndroidJavaLog(const std::string& text) {
    BLog::Log("AndroidJavaLog : {0}", text);
}

void PlatformMsgHandler::IosOcLog(const std::string& text) {
    BLog::Log("IosOcLog : {0}", text);
}

void PlatformMsgHandler::ImagePicker_OnPickFinish(const std::string& fileName) {
    BLog::Log(">>>>><<<<< ImagePicker_OnPickFinish -> {0}", fileName);
    ImagePicker::GetInstance().OnPickFinish(fileName);
}

void PlatformMsgHandler::SoundRecorderHelper_OnRecordFinish(const std::string& result) {
    SoundRecorder::GetInstance().nativeOnRecordFinish(result);
}

void PlatformMsgHandler::SoundRecorderHelper_VolumeChanged(const std::string& volume) {
    SoundRecorder::GetInstance().nativeOnVolumeChanged(volume);
}

// The host's reply decides where the callback waits: under its ticket, or in call_back if the
// reply is empty. It can be stored only after the call, because the ticket is its key.
void PlatformMsgHandler::RequestThroughHost(std::string_view url, LuaFunction callback) {
    PlatformMsgHandler& self = GetInstance();
    if (std::string ticket = CallHost("DoGetRequest", url); !ticket.empty()) {
        self.mHostRequests[std::move(ticket)] = std::move(callback);
    } else {
        self.call_back = std::move(callback);
    }
}

// Carries no ticket, so the answer goes to whichever callback was stored last. It is not cleared
// afterwards.
void PlatformMsgHandler::HttpGetResponse(const std::string& response) {
    AnswerHostRequest(call_back, response);
}

void PlatformMsgHandler::HttpGetResponseFor(const std::string& message) {
    // The ticket ends at the first newline, and later ones belong to the response. For "7", a
    // newline and "ok", end is 1, the ticket is "7" and the response starts at index 2.
    const size_t end = message.find('\n');
    // Taking the entry out of the map means a ticket is answered once. It also keeps the callback
    // alive while it runs, even if it starts another request.
    auto waiting = mHostRequests.extract(message.substr(0, end));
    if (!waiting) return BLog::LogWarning("HttpGetResponseFor: no request has the ticket {0}", message.substr(0, end));
    // A message without a newline is all ticket; its response is empty and so counts as failed.
    AnswerHostRequest(waiting.mapped(), end == message.npos ? "" : message.substr(end + 1));
}

void PlatformMsgHandler::AnswerHostRequest(const LuaFunction& callback, const std::string& response) {
    BLog::Log("HttpGetResponse callback response = {0}", response);
    // Only an empty text or exactly "error" is a failure; a longer text that merely begins with
    // "error" is passed on as a success. On failure the callback gets an empty string.
    const bool failed = response.empty() || response == "error";
    HttpManager::Answer(callback, !failed, failed ? "" : response);
}

// Ends in the same SDK call as the handler below, but does not log the message.
void PlatformMsgHandler::CallScriptFunc(const std::string& message) {
    PlatformSDK::GetInstance().DYJBHS(message);
}

void PlatformMsgHandler::DYJBHS(const std::string& message) {
    BLog::Log("DYJBHS message = {0}", message);
    PlatformSDK::GetInstance().DYJBHS(message);
}

// BLog::QuitGame is not called here; OnEnable has subscribed it to Application::Quitting.
void PlatformMsgHandler::QuitGame() {
    BLog::Log("QuitGame begin");
    Application::Quit();
}

// The name is fixed at compile time, so the handler needs no parameter. Being defined in this
// source file, the template can be instantiated only here.
template <const std::string_view& kName>
void PlatformMsgHandler::LogLifeCycle() {
    BLog::Log("PlatformMsgHandler>>>>><<<<< {0} -> ", kName);
}

}  // namespace ferro
