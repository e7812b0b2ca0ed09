#include "support/ShellState.h"

#include "shell/bridge/PlatformSDK.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "shell/device/TDevice.h"
#include "shell/device/WXHelper.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "shell/diagnostics/StatHelper.h"
#include "shell/util/BundleHelpers.h"
#include "shell/util/DeviceHelpers.h"
#include "support/CoreState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"

namespace ferro::test {
namespace {

void KeepShellValues() {
    KeptValues::Keep("the shell's settings", StatHelper::m_upload_lua_error, PlatformSDK::restartUpdate,
                     PlayerPrefsAdapter::isWx, WXHelper::Platform, WXHelper::IsWeiXin, WXHelper::WxSystemInfo,
                     BundleHelpers::DelayUnloadFrameConnt, DeviceHelpers::isConfuse, DeviceHelpers::isCheckConfuse);
}

// The window's switch starts off, and the errors it keeps wait for a window that a later test may open.
void ForgetShownErrors() {
    StatHelper::SetNeedShowErrorWindow(true);
    while (StatHelper::NeedShowErrorWindow()) StatHelper::RemoveFirstErrorInfo();
    StatHelper::SetNeedShowErrorWindow(false);
}

void StopRecorder() {
    ProfileRecordToFile::Stop();
    ProfileRecordToFile::Clear();
}

}  // namespace

void AddShellSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Shell);
        AddCoreSteps();
        KeepShellValues();
        // A test may start the client as another kind of device than the one before it.
        ProcessState::RenewAfterEachTest("the device's cached facts", &TDevice::GetInstance);
        ProcessState::AfterEachTest("the profiling recorder", StopRecorder);
        ProcessState::AfterEachTest("the errors kept for the error window", ForgetShownErrors);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
