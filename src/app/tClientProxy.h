#pragma once

#include <functional>
#include <string_view>

#include "core/ClientRoot.h"
#include "platform/engine/base/Signal.h"

namespace ferro {

class FirstScreenCtrl;

/// The client root. It boots the client when it is created, starts the scripts once the resources are up to date,
/// ticks every manager in a fixed order, and handles low memory and the end. There is exactly one.
class tClientProxy final : public FerroBehaviour, public ClientRoot {
    FERRO_OBJECT(tClientProxy, FerroBehaviour);

public:
    /// The resources are up to date: opens the script packages and starts the scripts, or after a reconnect reloads
    /// them. A failure, such as a function that the scripts lack and the runtime cannot do without, ends the start.
    static void Reload();
    /// Empties the caches, and makes them keep less for the rest of the run.
    static void ImmediateClearCache();
    static void OnQuitGame();
    static void OnCancleGameStart() { OnQuitGame(); }

    static bool GetIsLocalTest() { return false; }

    /// When low memory was last handled in full, `mLastLowMemoryTime`, in
    /// `Immortal<std::shared_ptr<tClientProxy::Kept>>()`; the process's first signals come before any such time. Where
    /// that slot is emptied, none has been handled.
    struct Kept;
    static FirstScreenCtrl* GetFirstScreenInstance() { return nullptr; }

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnLateFrame() override;

    /// Runs a step of the start. A failure ends the start there, and is written to the log file, which players upload.
    static bool RunStartStep(const std::function<void()>& step);

    void StartBooting();
    void BootFromTheWeb();
    Routine Boot();
    void Setting();
    void OnWebResourcesArrived();
    static void CreateManagers();
    void FirstInit();
    void Init();

    static void ReloadScripts();
    static void Reconnect();
    static Routine StartScripts();
    static void StartLua();

    static void OnLowMemory();
    static void HandleLog(std::string_view message, std::string_view stackTrace, LogType type);

    // Messages of a mini-game host.
    void WxLoginResult(std::string_view text);
    void IgnoreTimerMessage() {}

    float mGameStartTime = 0;
    bool mAwakeInitOver = false;
    std::optional<int> mLogHook;
    std::vector<Subscription> mSubscriptions;
};

}  // namespace ferro
