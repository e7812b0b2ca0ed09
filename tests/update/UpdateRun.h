#pragma once

#include "update/Installation.h"
#include "update/flow/UpdateControllerEx.h"

namespace ferro {

/// The update's part of the boot and of the frame, as the client root does them.
void StartUpdate();
void TickUpdate(float seconds);

/// An installation with an update screen that only notes what it is told, and a configuration server.
class UpdateRun : public Installation {
protected:
    static constexpr int kRemoteVersion = 7;

    /// What the server has, and how it describes that.
    struct Release {
        Resources files;
        /// When set, these are the download list, and the mode is ZIP.
        Resources packs;
        /// When set, the download list is empty and a small package is left to fetch the files later.
        bool isDeferred = false;
        /// More fields of MobileTable.
        std::string settings;
    };

    UpdateRun();

    /// Offers the release's files and lists, and returns the configuration reply that announces them.
    std::string Prepare(const Release& release);
    void Announce(const Release& release) { server.Serve("/config", {Prepare(release)}); }
    static std::string Pack(const Resources& members);

    /// Ticks, with the clock held, until `done`.
    bool TickUntil(const std::function<bool()>& done);
    /// Ticks until the update has ended: "finished", or what the error line says.
    std::string Outcome();
    /// The same for a new start of the update, and for the return to a failed one.
    std::string Start();
    std::string Retry();

    /// The first result of a Lua expression in the game's state, as text.
    static std::string Eval(const std::string& expression);
    static void SetHost(Json::Members host);

    UpdateControllerEx& controller = UpdateControllerEx::GetInstance();
    int reloads = 0;
};

}  // namespace ferro
