/*
 * Owns the states of the update and the machine that runs them, and offers one method for
 * switching to each state. The states move the update on by calling these methods from their own
 * callbacks. What a target needs, such as the download list or the error, is written into its
 * object before the switch, because its Enter runs within the call. Init has to come before any
 * switch, and Update drives the current state until the finish state sets isUpdateFinish.
 */
#include "update/flow/UpdateControllerEx.h"

#include "core/BLog.h"
#include "shell/device/TDevice.h"
#include "update/flow/ConfigRequestState.h"
#include "update/flow/UpdateStates.h"
#include "update/machine/GameStateMachine.h"

namespace ferro {

// The machine is given pointers to these states, so they share one allocation and keep their
// addresses when a controller is moved. It is declared last and therefore destroyed before them.
struct UpdateControllerEx::Flow {
    ShowLoadingPanelState m_show_loading_panel;
    FirstTimeGameState m_first_time_game;
    ConfigRequestState m_config_request;
    FileDownloadState m_file_download;
    FileExtractState m_file_extract;
    UpdateFinishState m_update_finish;
    UpdateErrorState m_update_error;
    StateMachine::GameStateMachine m_state_machine;
};

UpdateControllerEx::UpdateControllerEx() : mFlow(std::make_unique<Flow>()) {}

UpdateControllerEx& UpdateControllerEx::operator=(UpdateControllerEx&&) noexcept = default;

// Defined here, as is the move assignment, because unique_ptr can only delete Flow where the type
// is complete.
UpdateControllerEx::~UpdateControllerEx() = default;

UpdateControllerEx& UpdateControllerEx::GetInstance() {
    // Never deleted, so code that runs while other statics are destroyed still finds it.
    static UpdateControllerEx& instance = *new UpdateControllerEx();
    return instance;
}

void UpdateControllerEx::Init() {
    // Creates the states once per Flow: assigning a fresh controller replaces the Flow and clears
    // this flag with it, so Init can build again.
    if (std::exchange(m_is_inited, true)) return;
    BLog::Log("Init Update StateMachine");
    Flow& flow = *mFlow;
    flow.m_state_machine.CreateSink(m_main_sink_name);
    for (UpdateState* listener : std::initializer_list<UpdateState*>{
             &flow.m_show_loading_panel, &flow.m_first_time_game, &flow.m_config_request, &flow.m_file_download,
             &flow.m_file_extract, &flow.m_update_finish, &flow.m_update_error}) {
        auto& state = *flow.m_state_machine.CreateNormalState(listener->StateName, m_main_sink_name);
        state.SetCallbackAsCListner(listener);
        // A second failure while an error is showing must run Enter again to show its own number.
        state.SetStateCanReEnter(listener == &flow.m_update_error);
    }
}

void UpdateControllerEx::Update(float deltaTime) {
    if (!isUpdateFinish) mFlow->m_state_machine.Update(deltaTime);
}

void UpdateControllerEx::SwitchTo(std::string_view stateName) {
    mFlow->m_state_machine.ChangeStateForce(stateName);
}

void UpdateControllerEx::ToShowPanel() {
    // Left set by an earlier finished run, this flag would keep Update from ticking the new one,
    // which would then wait in its first state for good.
    isUpdateFinish = false;
    SwitchTo(mFlow->m_show_loading_panel.StateName);
}

void UpdateControllerEx::ToFirstTimeGame() {
    SwitchTo(mFlow->m_first_time_game.StateName);
}

void UpdateControllerEx::ToConfigRequest() {
    SwitchTo(mFlow->m_config_request.StateName);
}

void UpdateControllerEx::ToFileDownload(DiffFileList downloadList, FileType fileType) {
    mFlow->m_file_download.DownloadList = std::move(downloadList);
    mFlow->m_file_download.fileType = fileType;
    SwitchTo(mFlow->m_file_download.StateName);
}

void UpdateControllerEx::ToFileExtract() {
    SwitchTo(mFlow->m_file_extract.StateName);
}

void UpdateControllerEx::ToUpdateFinish() {
    SwitchTo(mFlow->m_update_finish.StateName);
}

void UpdateControllerEx::ToUpdateError(LoadingError error) {
    mFlow->m_update_error.UpdateError = error;
    SwitchTo(mFlow->m_update_error.StateName);
    // The switch is complete by now, so its log lines are written before the upload is asked for.
    TDevice::GetInstance().PostUploadLog(m_main_sink_name);
    BLog::Log("[Key-Path] ToUpdateError , upload log");
}

void UpdateControllerEx::SetZipFileList(std::vector<std::string> packs) {
    mFlow->m_file_extract.extractList = std::move(packs);
}

std::string_view UpdateControllerEx::GetStateName() const {
    return mFlow->m_state_machine.GetSinkRunState(m_main_sink_name).value_or("");
}

bool UpdateControllerEx::IsUpdateError() const {
    return GetStateName() == mFlow->m_update_error.StateName;
}

}  // namespace ferro
