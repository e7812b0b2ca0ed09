/*
 * Gives the steps of the update a common frame and some shared helpers. The machine's callbacks
 * arrive in the OnState methods, which log, keep mIsCurrent up to date and hand over to the step's
 * own Enter, Tick and Quit. Complete and StopUnlessRecordable switch state through the controller,
 * so the calling step has already quit when such a switch returns.
 */
#include "update/flow/UpdateState.h"

#include "core/BLog.h"
#include "shell/device/Ferro3DHelper.h"
#include "update/ResService.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"

namespace ferro {
namespace {

constexpr int kMostDots = 6;

}  // namespace

UpdateControllerEx& UpdateState::Controller() {
    return UpdateControllerEx::GetInstance();
}

std::string UpdateState::Text(std::string_view key, std::string fallback) {
    UILoadPanel::Get().ReadLoadingModuleString(key, fallback);
    return fallback;
}

bool UpdateState::HasNetwork() {
    return Ferro3DHelper::isWifiConnected() || Ferro3DHelper::is4GConnected() || Ferro3DHelper::is3GConnected() ||
           Ferro3DHelper::is2GConnected();
}

void UpdateState::Complete() {
    UILoadPanel::Get().SetProcess(1);
    Controller().ToUpdateFinish();
}

bool UpdateState::StopUnlessRecordable() {
    const ResService& service = ResService::GetInstance();
    if (service.CanRecord()) return false;
    // A file fetched now would lie beside a record of the one that it replaced, or be cut and taken as whole.
    BLog::LogWarning(service.AreRecordsHeld()
                         ? "[KeyPath] Another process holds the game's records; the update changes no file and stops "
                           "here, and a retry starts it again"
                         : "[KeyPath] The game's records cannot be read or written; the update changes no file and "
                           "stops here, and a retry starts it again");
    Controller().ToUpdateError(LoadingError::LS_FILE_RELEASE_FAILED);
    // On true the caller has to return at once, since the error state has taken over.
    return true;
}

void UpdateState::OnStateEnter(StateMachine::StateMachineState& /*state*/) {
    BLog::Log("Enter State: {0}", StateName);
    // Set before Enter, which may itself switch away; set afterwards, it would mark a step that
    // has already quit as current.
    mIsCurrent = true;
    Enter();
}

void UpdateState::OnStateUpdate(StateMachine::StateMachineState& /*state*/, float elapseTime) {
    Tick(elapseTime);
}

void UpdateState::OnStateQuit(StateMachine::StateMachineState& /*state*/) {
    BLog::Log("Quit State: {0}", StateName);
    mIsCurrent = false;
    Quit();
}

std::optional<std::string> TipDots::Advance(float deltaTime) {
    process_time += deltaTime;
    // At most one step a call: a frame of 3.5 seconds adds one dot, and the rest of the time is
    // dropped.
    if (process_time <= 1) return std::nullopt;
    process_time = 0;
    // Shows the present count and then moves it on. From 0 the texts have 0, 1, 2 and so on to 6
    // dots, and 6 % 6 + 1 leads back to 1.
    return std::string(std::exchange(point_count, point_count % kMostDots + 1), '.');
}

}  // namespace ferro
