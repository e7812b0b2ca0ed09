#pragma once

#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/UIEventHandler.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/UIWidgetContainer.h"

namespace ferro {

/// A check box, which a click turns over; in a group, a radio button.
class UIToggle final : public UIWidgetContainer, public UIEventHandler {
    FERRO_OBJECT(UIToggle, UIWidgetContainer);

public:
    using Validate = std::function<bool(bool state)>;

    /// The toggle that is telling of a change. Others that change meanwhile tell nobody.
    static inline Handle<UIToggle> current;

    /// Other than 0: checking it clears the enabled toggles of the same number.
    int group = 0;
    /// Whether one of a group can be cleared directly, leaving none checked.
    bool optionCanBeNone = false;
    /// Faded in while it is checked.
    Handle<UIWidget> activeSprite;
    bool instantTween = false;
    /// May refuse a new state.
    Validate validator;

    // Told of each change after the start, in this order. The first and the last get the new state.
    LuaFunction onValueChange;
    EventDelegate::List onChange;
    Handle<GameObject> eventReceiver;
    std::string functionName = "OnActivate";

    bool GetValue() const { return mChecked; }
    void SetValue(bool checked);

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { onValueChange = {}; }
    void OnClick() override { SetValue(!mChecked); }

    void Set(bool checked);
    void ClearRestOfGroup();
    void Show(bool instantly);
    void Notify();

    bool mChecked = false;
    bool mStarted = false;
};

}  // namespace ferro
