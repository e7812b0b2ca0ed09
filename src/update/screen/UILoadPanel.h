#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// The update's way to its screen, which the package's script "platform/PlatformLoadingView.lua" draws. Most members
/// call one function of that script, so anything a script can do may happen inside them.
class UILoadPanel final : public FerroBehaviour {
    FERRO_OBJECT(UILoadPanel, FerroBehaviour);

public:
    /// The view has been opened.
    bool IsShowComplete = false;
    /// The bar is full or the view is closed, so the bar moves no more.
    bool IsProcessEnd = false;

    /// Made on first use, which also runs the script. None in the browser variant, which has no update.
    static Handle<UILoadPanel> Instance();
    /// The same for those who only run where there is one.
    static UILoadPanel& Get() { return *Instance(); }
    /// The bridge, whether the script has run, the script's settings and the bar's progress, in
    /// `Immortal<std::shared_ptr<UILoadPanel::Kept>>()`. Where that is emptied, the next use runs the script again; the
    /// bridge's object and the view go with the scene.
    struct Kept;

    void Init() { ShowLoadCircle(true); }
    void OpenView();
    /// Closes the view and releases its resources; the bridge stays.
    void Destroy();
    /// Starts the update again if it has failed.
    void RestartResUpdate();

    /// The host's own busy indicator.
    void ShowLoadCircle(bool show);
    /// Sets where the bar is heading, from 0 to 1. It gets there in small steps, and never moves back.
    void SetProcess(float target) { _percentage = target; }
    void ResetProcessbar();

    /// Replaces `text` by the script's text for `key` in the device's language; if there is none, logs that.
    void ReadLoadingModuleString(std::string_view key, std::string& text);
    void ShowTips(const std::string& text) { ShowTopTips(text); }
    void ShowTopTips(const std::string& text);
    void ShowUpdateTips(const std::string& text);
    void ShowErrTips(const std::string& text);
    void ShowSimpleTipsPanel(const std::string& text);
    void CloseSimpletipsPanel();

    /// These two are about a newer version of the program itself.
    void popUpdateAlertView(bool forced);
    void ShowForceUpdateButton(bool show, bool forced);
    /// Asks whether to download `size` bytes. The script answers through UpdateRes::Confirm.
    void ShowConfirmUpdateButton(bool show, int64_t size, std::function<void(bool)> answer);

private:
    enum class WindowStat { Open = 0, Close = 1 };

    static constexpr float kStartOfBar = 0.01f;
    static constexpr float kStartSliderStep = 0.01f;
    static constexpr float kStartTimeStep = 0.05f;

    static void RunViewScript();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { mFocusListener.reset(); }

    static Kept& Shared();

    float _percentage = kStartOfBar;
    float _processTime = 0;
    Subscription mFocusListener;
};

}  // namespace ferro
