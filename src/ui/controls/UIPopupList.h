#pragma once

#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/UIEventHandler.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/UIWidgetContainer.h"

namespace ferro {

class UILabel;

/// A choice among texts. A click on its object opens the list in front of everything; a click on an item chooses
/// that, and one anywhere else closes the list. One list is open at a time.
class UIPopupList final : public UIWidgetContainer, public UIEventHandler {
    FERRO_OBJECT(UIPopupList, UIWidgetContainer);

public:
    /// Auto is below, unless there is more room above and the list needs it.
    enum class Position { Auto = 0, Above = 1, Below = 2 };

    static void Close();

    /// Shows the value, if it is set.
    Handle<UILabel> label;
    Position position = Position::Auto;
    /// Empty for the default font.
    std::string fontName;
    int fontSize = 16;
    Vector2 padding{4, 4};
    Color textColor = Color::White();
    /// Without an atlas the background and the highlight are plain colours.
    std::string atlasName, backgroundSprite, highlightSprite;
    Color backgroundColor{0.15f, 0.15f, 0.15f, 1};
    Color highlightColor{0.25f, 0.45f, 0.75f, 1};

    // Told of each writing of the value, in this order, unless that happens inside one of them.
    std::function<void(const std::string& item)> onSelectionChange;
    EventDelegate::List onChange;
    LuaFunction onChangeCallBack;
    /// Gets the message, with the value, only while there is no script callback.
    Handle<GameObject> eventReceiver;
    std::string functionName = "OnSelectionChange";

    const std::string& GetValue() const { return mSelectedItem; }
    void SetValue(std::string item);
    /// What was given along with the chosen item.
    LuaValue GetData() const;

    /// These leave the value as it is.
    void AddItem(std::string text, std::optional<LuaValue> data = {});
    void Clear();

    /// Nothing opens without items, or outside a UI root.
    void Show();
    bool IsOpen() const;

private:
    void OnStart() override { ShowValue(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnClick() override { Show(); }

    void ShowValue() const;
    void Notify();
    Handle<UIWidget> AddPlate(Handle<GameObject> parent, const std::string& sprite, Color color, int depth) const;
    void AddRows(Handle<GameObject> list, Vector2 rowSize);
    void Place(Handle<GameObject> list, Vector4 ownEdges, Vector2 size, Vector2 window) const;

    std::vector<std::string> items;
    std::vector<LuaValue> itemData;  ///< It may be shorter than the items.
    std::string mSelectedItem;
    bool mNotifying = false;
};

}  // namespace ferro
