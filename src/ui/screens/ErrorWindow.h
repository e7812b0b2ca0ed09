#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class UILabel;
class UIPanel;
class UIScrollView;

/// Pops up above all windows with the errors that StatHelper has kept, one at a time. They wait until there is a UI
/// root.
class ErrorWindow final : public FerroBehaviour {
    FERRO_OBJECT(ErrorWindow, FerroBehaviour);

public:
    /// On an object that outlives scene changes, unless it is there.
    static void CreateInstance();

private:
    void OnFrame() override;
    void OnDestroy() override;

    void InitWindow(Handle<GameObject> root);
    void TakeNextError();
    void Confirm();

    static inline Handle<ErrorWindow> mInstance;

    Handle<UIPanel> mPanel;
    Handle<UIScrollView> mScrollView;
    Handle<UILabel> mText;
    bool mShowing = false;
};

}  // namespace ferro
