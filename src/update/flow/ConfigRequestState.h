#pragma once

#include <optional>
#include <string>

#include "platform/engine/scene/Routine.h"
#include "update/flow/MobileJsonTable.h"
#include "update/flow/UpdateState.h"

namespace ferro {

struct HttpRequestResult;

/// Asks the configuration server what has changed, takes over its settings, and decides what to download.
///
/// Each entry is a run of its own. Whatever an ended run still has under way (a request, the check of the files, the
/// question about mobile data) has no effect any more.
class ConfigRequestState final : public UpdateState {
public:
    ConfigRequestState() : UpdateState("ConfigRequest") {}

private:
    void Enter() override;
    void Tick(float deltaTime) override;
    void Quit() override;
    bool IsRunning(int run) const { return IsCurrent() && run == mRun; }

    // The request and its reply.
    void ResendWhenDue(float deltaTime);
    void StartMobileConfigReqGet(const std::string& address);
    void MobileConfigCallBack(int run, const HttpRequestResult& reply);
    void Accept(MobileJsonTable table);
    void OpenLoginEarly();

    // The decision.
    void DoUpdateStaff(MobileJsonTable table);
    Routine ResourceCheck(MobileJsonTable table, FileType fileType);
    void EndResourceCheck();
    void GoToDownload(MobileJsonTable table, FileType fileType);
    void AskAboutMobileData(DiffFileList files, FileType fileType);

    int mRun = 0;
    bool _bConfigResponsed = false;
    int _bConfigResponseFailedTimes = 0;
    float _requestTime = 0;
    int _requestCount = 0;
    bool _resendConfig = false;
    float _resendConfigTime = 0;

    std::string _tipsConfig;
    TipDots mDots{0};
    RoutineHandle mCheck;
    bool mCheckIsShown = false;
    bool _isConfirmingUpdate = false;
    /// The host's login has not been opened from here yet.
    bool prelogin_flag = true;
};

}  // namespace ferro
