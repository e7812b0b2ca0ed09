#pragma once

#include <array>
#include <string>
#include <vector>

#include "update/download/DiffFileList.h"
#include "update/flow/LoadingError.h"
#include "update/flow/UpdateState.h"

namespace ferro {

/// Waits until the update screen is open.
class ShowLoadingPanelState final : public UpdateState {
public:
    ShowLoadingPanelState() : UpdateState("ShowLoadingPanel") {}

private:
    void Enter() override;
    void Tick(float deltaTime) override;
};

/// At the first start, and after another package was installed, takes the package as the starting point.
class FirstTimeGameState final : public UpdateState {
public:
    FirstTimeGameState() : UpdateState("FirstTimeGame") {}

private:
    void Enter() override;
    static void SetUpFirstStart(int version, int level);
    /// Returns the number of this installation; 0 when the package is the known one.
    static int DetectReinstall(int version, int level);
};

class FileDownloadState final : public UpdateState {
public:
    FileDownloadState() : UpdateState("FileDownload") {}

    /// Set before the state is entered.
    DiffFileList DownloadList;
    FileType fileType = FileType::NormalFile;

private:
    void Enter() override;
    void Tick(float deltaTime) override;
    void Quit() override;
    void UpdateDownloadCompleted(DownloadResult result);

    /// The words around the three figures.
    std::array<std::string, 4> downloading_tips;
    std::string mTipsConfig;
    TipDots mDots{1};
};

class FileExtractState final : public UpdateState {
public:
    FileExtractState() : UpdateState("FileExtract") {}

    /// Set before the state is entered.
    std::vector<std::string> extractList;

private:
    void Enter() override;
    void Tick(float deltaTime) override;
    void Quit() override;

    std::string mTipsConfig;
    TipDots mDots{0};
    bool mWorking = false;
};

/// Stores the new version and has the client reloaded.
class UpdateFinishState final : public UpdateState {
public:
    UpdateFinishState() : UpdateState("UpdateFinish") {}

private:
    void Enter() override;
};

/// Shows the error and stops every download. A missing network ends it by coming back.
class UpdateErrorState final : public UpdateState {
public:
    UpdateErrorState() : UpdateState("UpdateError") {}

    /// Set before the state is entered.
    LoadingError UpdateError = LoadingError::LS_CONFIG_FILE_ERROR;

private:
    void Enter() override;
    void Tick(float deltaTime) override;
};

}  // namespace ferro
