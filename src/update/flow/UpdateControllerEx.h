#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "update/download/DiffFileList.h"
#include "update/flow/LoadingError.h"

namespace ferro {

/// Brings the resources up to the server's version before the scripts start:
///
///     ShowLoadingPanel -> FirstTimeGame -> ConfigRequest [-> FileDownload [-> FileExtract]] -> UpdateFinish
///
/// A step that fails goes to UpdateError, which stays until a restart. The new version is only stored in UpdateFinish,
/// so a run that is cut short anywhere is taken up again by the next one. Main thread only.
class UpdateControllerEx {
public:
    static constexpr std::string_view m_main_sink_name = "update_main";

    /// Hook: reloads the client once the resources are current.
    std::function<void()> reloadClient;
    /// The last run had files to look at. Whoever acts on that clears it.
    bool bHasUpdate = false;

    /// Nothing built and nothing run. There is one, which GetInstance gives.
    UpdateControllerEx();
    UpdateControllerEx& operator=(UpdateControllerEx&&) noexcept;
    ~UpdateControllerEx();

    static UpdateControllerEx& GetInstance();

    /// Builds the state machine; until then nothing else has an effect.
    void Init();
    /// Once a frame.
    void Update(float deltaTime);

    // A switch is complete when the call returns. Only the error state can be entered while it is the current one.

    /// Starts a run, whatever the current state is.
    void ToShowPanel();
    void ToFirstTimeGame();
    void ToConfigRequest();
    void ToFileDownload(DiffFileList downloadList, FileType fileType);
    void ToFileExtract();
    void ToUpdateFinish();
    void ToUpdateError(LoadingError error);

    /// The packs that FileExtract will extract.
    void SetZipFileList(std::vector<std::string> packs);

    /// Empty before the first switch.
    std::string_view GetStateName() const;
    bool IsUpdateError() const;
    bool IsUpdateFinish() const { return isUpdateFinish; }

private:
    friend class UpdateFinishState;

    struct Flow;

    void SwitchTo(std::string_view stateName);

    std::unique_ptr<Flow> mFlow;
    bool m_is_inited = false;
    bool isUpdateFinish = false;
};

}  // namespace ferro
