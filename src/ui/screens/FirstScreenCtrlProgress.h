#pragma once

#include <functional>
#include <optional>

#include "assets/web/FirstScreenErrorState.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class UILabel;
class UISlider;

/// What the browser variant shows until the scripts have windows of their own: a bar with a tip or an error on it, a
/// link to restart, a button to clear the cache and the version. It goes with the first scene.
class FirstScreenCtrlProgress final : public FerroBehaviour {
    FERRO_OBJECT(FirstScreenCtrlProgress, FerroBehaviour);

public:
    /// The runtime fills the first part of the bar, and the scripts the rest.
    enum class Phase { Runtime = 0, Scripts = 1 };

    static inline Handle<FirstScreenCtrlProgress> Instance;
    /// Hook: the screen has gone, and `Instance` is empty.
    static inline std::function<void()> onClosed;

    /// `value` runs from 0 to 1 within the phase.
    static void SetProgressValue(Phase type, float value);
    /// Does nothing without a screen.
    static void ShowError(FirstScreenErrorState state, std::string_view extra = "");

    /// Builds the widgets by the end of the frame. Until then the screen only keeps what it is told.
    void ShowLoadingInfo();
    /// For good; a later error takes the place of this one.
    void EnterErrorState(FirstScreenErrorState state, std::string_view extra);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    static float GetRuntimeShare();
    Routine Build();
    void BuildBar(const Rect& screen);
    void ShowLine();

    static inline float mProgress = 0;
    static inline std::optional<float> mRuntimeShare;

    std::vector<std::string> mLoadingInfo;
    Handle<GameObject> mPanel;
    Handle<UILabel> mLoadingInfoLabel;
    Handle<UISlider> mSlider;
    Handle<UILabel> mLabel;
    bool inErrorState = false;
    std::string mErrorInfo;
};

/// The boot progress screen for the scripts; a base of `Util`.
struct FirstScreenHelpers {
    using FirstScreenCtrlProgressType = FirstScreenCtrlProgress::Phase;

    /// These two do nothing without a screen.
    static void SetFirstScreenCtrlProgress(FirstScreenCtrlProgressType type, float value);
    static void LuaSetFirstScreenCtrlProgress(float value);
    /// Without a screen it logs the text as an error.
    static void LuaSetFirstScreenErrorState(std::string_view errorInfo);
};

}  // namespace ferro
