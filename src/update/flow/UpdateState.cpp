#include "update/flow/UpdateState.h"

#include "core/BLog.h"
#include "shell/device/Ferro3DHelper.h"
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

void UpdateState::OnStateEnter(StateMachine::StateMachineState& /*state*/) {
    BLog::Log("Enter State: {0}", StateName);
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
    if (process_time <= 1) return std::nullopt;
    process_time = 0;
    return std::string(std::exchange(point_count, point_count % kMostDots + 1), '.');
}

}  // namespace ferro
