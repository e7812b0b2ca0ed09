#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

struct HttpForm;

/// The component on "GameMain" that takes the host's messages, and sends launch records and logs to the operator.
class PlatformMsgHandler final : public FerroBehaviour {
    FERRO_OBJECT(PlatformMsgHandler, FerroBehaviour);

public:
    static constexpr const char* kObjectName = "GameMain";
    /// The most that is uploaded of one log file.
    static constexpr size_t maxUploadSize = 4194304;

    /// Adds the component to "GameMain", if there is such an object and it has none.
    static void Init();
    /// Makes the object too, if need be.
    static PlatformMsgHandler& GetInstance();

    /// Has the host fetch the URL. A host that gives each request a ticket (the desktop's does) answers each request's
    /// own callback; for one that does not, all such requests share one callback, which is the latest one's.
    static void RequestThroughHost(std::string_view url, LuaFunction callback);

    /// Sends the launch record of one milestone, except in review mode. `errcode` is not sent.
    static void WebLog(std::string_view ac, int errcode = 0);
    /// "2g", "3g", "4g", "wifi" or "default".
    static std::string GetNetType();

    /// Uploads the last run's log files, or with `reconnect` this run's. Once in a run.
    void StartPostUpload(std::string_view platUserName, bool reconnect);
    /// Uploads the host's system log. Once in a run.
    void StartPostLogcat(std::string_view platUserName);
    static std::string GetLogcatPath();
    void StartPostUIProfilerFile(std::string_view /*url*/) {}
    void StartPostNetProfilerFile();
    /// Empties a folder.
    void DeleteDir(const std::string& path);

private:
    void OnEnable() override;
    void OnDisable() override { mSubscriptions.clear(); }
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool focused);

    void LoginResult(const std::string& result);
    void AndroidJavaLog(const std::string& text);
    void IosOcLog(const std::string& text);
    void ImagePicker_OnPickFinish(const std::string& fileName);
    void SoundRecorderHelper_OnRecordFinish(const std::string& result);
    void SoundRecorderHelper_VolumeChanged(const std::string& volume);
    void HttpGetResponse(const std::string& response);
    void HttpGetResponseFor(const std::string& message);
    static void AnswerHostRequest(const LuaFunction& callback, const std::string& response);
    void CallScriptFunc(const std::string& message);
    void DYJBHS(const std::string& message);
    void QuitGame();
    template <const std::string_view& kName>
    void LogLifeCycle();

    static Routine PostData(std::string request_url, HttpForm form);

    static inline Handle<PlatformMsgHandler> instance;
    static inline bool is_upload_last_log = false;
    static inline bool is_upload_logcat = false;

    LuaFunction call_back;
    /// The callbacks of requests that the host gave a ticket, by ticket.
    std::map<std::string, LuaFunction> mHostRequests;
    bool isPause = false;
    bool isFocus = false;
    std::vector<Subscription> mSubscriptions;
};

}  // namespace ferro
