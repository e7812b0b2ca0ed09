#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// Sits on the root of an open window, and tells the scripts once that the window is displayed.
class GameUIPanelBase final : public FerroBehaviour {
    FERRO_OBJECT(GameUIPanelBase, FerroBehaviour);

public:
    int PanelIndex = -1;
    std::string layoutName;
    /// The group whose reports reveal the window; -1 while it waits for none.
    int groupId = -1;

    /// The scripts are told in a later frame than this call's, and only after Reveal.
    void MarkResourcesStarted();
    void Reveal() { mCanOpen = true; }

private:
    void OnLateFrame() override;

    int dispayFrameCount = 0;
    bool mResourceReady = false;
    bool mCanOpen = false;
    bool mDisplayed = false;
};

}  // namespace ferro
