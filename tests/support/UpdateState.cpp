#include "support/UpdateState.h"

#include <memory>

#include "core/LuaLoader.h"
#include "platform/engine/base/Immortal.h"
#include "support/KeptValues.h"
#include "support/NetState.h"
#include "support/ProcessState.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/download/WWWDownloader2.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"

namespace ferro::test {
namespace {

// Hooks that the layers above fill, and the downloader's settings that the configuration fills.
void KeepSettings() {
    KeptValues::Keep("UpdateRes::GetHooks()", UpdateRes::GetHooks());
    KeptValues::Keep("WWWDownloader2::threadNum", WWWDownloader2::threadNum);
    KeptValues::Keep("WWWDownloader2::threadStackSize", WWWDownloader2::threadStackSize);
}

void PutBackUpdate() {
    // The batch ends first, so that nothing is fed to the service once it has started afresh, and the service before
    // the controller, whose states its callbacks may reach.
    DownloadManager::GetInstance().Reset();
    DownloadManager::GetInstance() = DownloadManager();
    // Its downloads and extraction end while it is still in its slot: the extraction thread asks for the service of
    // the moment, and would make another in the emptied slot.
    if (const std::unique_ptr<ResService>& service = Immortal<std::unique_ptr<ResService>>()) service->OnDestroy();
    ProcessState::Renew<std::unique_ptr<ResService>>();
    // The view and the bridge's object go with the scene and the script state, which later steps end.
    ProcessState::Renew<std::shared_ptr<UILoadPanel::Kept>>();
    UpdateControllerEx::GetInstance() = UpdateControllerEx();
    UpdateRes::UnloadRes();
    UpdateRes::confirmCallback = nullptr;
    // The update lists the script packages and copies them out of the package, which a later test no longer has.
    LuaLoader::GetInstance() = LuaLoader();
}

}  // namespace

void AddUpdateSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Update);
        AddNetSteps();
        // Made before the tests begin, as the game makes it at boot, so that the script loader's hook that it fills is
        // among what the core's steps note and put back.
        ResService::GetInstance();
        KeepSettings();
        ProcessState::AfterEachTest("the update", PutBackUpdate);
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
