/*
 * Builds a list of rows under the UI root when it is asked to, and takes it down on a choice, a
 * click elsewhere or its owner's disabling. Show measures the texts first, as the widest sets the
 * width that the background, the touch areas and the placing share. A click on a row closes the
 * list and then goes through SetValue, which updates the label and runs the listeners. Two
 * file-wide handles hold the open list and its owner, so opening one closes another instance's.
 */
#include "ui/controls/UIPopupList.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Rounding.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int kPanelDepth = 1000000;
enum Depth { kBlocker, kBackground, kHighlight, kRow, kText };

Handle<UIPopupList> gOwner;
Handle<GameObject> gOpenList;

/// An invisible widget that takes events.
UIEventListener& AddTouchArea(Handle<GameObject> parent, Vector2 corner, Vector2 size, Depth depth) {
    const Handle<UIWidget> area = UIWidget::Create(parent);
    area->SetRect(corner.x, corner.y, size.x, size.y);
    area->SetDepth(depth);
    WexoTools::AddWidgetCollider(area->GetGameObject());
    return *UIEventListener::Get(area->GetGameObject());
}

}  // namespace

FERRO_DESCRIBE(UIPopupList) {
    type.Field<&UIPopupList::items>("items")
        .Field<&UIPopupList::mSelectedItem>("value")
        .Field<&UIPopupList::label>("label")
        .Field<&UIPopupList::position>("position")
        .Field<&UIPopupList::fontName>("fontName")
        .Field<&UIPopupList::fontSize>("fontSize")
        .Field<&UIPopupList::padding>("padding")
        .Field<&UIPopupList::textColor>("textColor")
        .Field<&UIPopupList::atlasName>("atlasName")
        .Field<&UIPopupList::backgroundSprite>("backgroundSprite")
        .Field<&UIPopupList::highlightSprite>("highlightSprite")
        .Field<&UIPopupList::backgroundColor>("backgroundColor")
        .Field<&UIPopupList::highlightColor>("highlightColor")
        .Field<&UIPopupList::onChange>("onChange")
        .Field<&UIPopupList::eventReceiver>("eventReceiver")
        .Field<&UIPopupList::functionName>("functionName");
}

void UIPopupList::OnDisable() {
    // Close acts on whichever list is open, so another instance's must be ruled out first.
    if (IsOpen()) Close();
}

void UIPopupList::OnDestroy() {
    onChangeCallBack = {};
    Clear();
}

void UIPopupList::AddItem(std::string text, std::optional<LuaValue> data) {
    // Items that came without data get empty entries, to keep the indices paired. With 3 such
    // items, a new one lands at index 3 in both vectors.
    itemData.resize(items.size());
    items.push_back(std::move(text));
    itemData.push_back(data.value_or(LuaValue()));
}

void UIPopupList::Clear() {
    items.clear();
    itemData.clear();
}

LuaValue UIPopupList::GetData() const {
    // Only the text of the choice is kept, so among equal texts the first one's data is found. An
    // unknown text gives items.size(), which is past the end of itemData too, and so an empty
    // value.
    const size_t index = std::ranges::find(items, mSelectedItem) - items.begin();
    return index < itemData.size() ? itemData[index] : LuaValue();
}

void UIPopupList::SetValue(std::string item) {
    mSelectedItem = std::move(item);
    ShowValue();
    // A listener that sets the value again changes it and the label, but starts no second round.
    // Writing an equal value notifies as well.
    if (std::exchange(mNotifying, true)) return;
    Guarded("pop-up list", [this] { Notify(); });
    mNotifying = false;
}

void UIPopupList::ShowValue() const {
    if (label) label->SetText(mSelectedItem);
}

void UIPopupList::Notify() {
    // Function and text are copies, since the listener may replace either while it runs. If it
    // sets "b" during the round for "a", the later listeners get "b".
    if (const auto changed = onSelectionChange) changed(std::string(mSelectedItem));
    EventDelegate::Execute(onChange);
    if (onChangeCallBack) {
        onChangeCallBack();
    } else if (eventReceiver && IsAlive()) {
        eventReceiver->SendMessage(std::string(functionName), mSelectedItem, Receiver::Optional);
    }
}

bool UIPopupList::IsOpen() const {
    return gOpenList && gOwner.Get() == this;
}

void UIPopupList::Close() {
    // Emptied before the list is switched off, so that a Close from within finds nothing left to
    // do.
    gOwner = {};
    const Handle<GameObject> list = std::exchange(gOpenList, {});
    if (!list) return;
    list->SetActive(false);
    Destroy(list);
}

void UIPopupList::Show() {
    Close();
    const Handle<UIRoot> root = GetGameObject().GetComponentInParent<UIRoot>();
    if (items.empty() || !root || !IsActiveAndEnabled()) return;
    // Right under the root, where no panel clips it.
    const Handle<UIPanel> panel = UIPanel::Create(root->GetGameObject());
    panel->SetName("Drop-down List");
    panel->SetDepth(kPanelDepth);
    gOwner = this;
    gOpenList = panel->GetGameObject();
    const Vector2 window = panel->GetWindowSize();
    AddTouchArea(gOpenList, -window, window * 2.f, kBlocker).onClick = [](Handle<GameObject>) { Close(); };

    // The list's origin is its top left corner.
    const Handle<GameObject> list = WexoTools::AddChild(gOpenList, "Items");
    const Bounds own = WexoMath::CalculateRelativeWidgetBounds(&root->GetTransform(), GetTransform());
    // The width starts at the control's own and grows with the texts, so it is final only after
    // the loop. The height is fixed: 16 + 2 * 4 = 24 puts the middles of the texts at -12, -36 and
    // so on.
    Vector2 rowSize(own.GetSize().x, fontSize + padding.y * 2);
    for (size_t i = 0; i < items.size(); ++i) {
        const Handle<UILabel> text = fontName.empty() ? UILabel::Create(list, items[i], fontSize)
                                                      : UILabel::Create(list, items[i], fontSize, fontName);
        text->SetRawPivot(UIWidget::Pivot::Left);
        text->SetColor(textColor);
        text->SetDepth(kText);
        text->GetTransform().SetLocalPosition({padding.x, -rowSize.y * (i + 0.5f), 0});
        rowSize.x = std::max(rowSize.x, text->GetWidth() + padding.x * 2);
    }
    const Vector2 size = rowSize * Vector2(1, items.size());
    AddPlate(list, backgroundSprite, backgroundColor, kBackground)->SetRect(0, -size.y, size.x, size.y);
    AddRows(list, rowSize);
    Place(list, {Vector2(own.GetMin()), Vector2(own.GetMax())}, size, window);
}

Handle<UIWidget> UIPopupList::AddPlate(Handle<GameObject> parent, const std::string& sprite, Color color,
                                       int depth) const {
    Handle<UIWidget> plate;
    if (atlasName.empty() || sprite.empty()) {
        plate = WexoTools::AddChildComp<UITexture>(parent);
        plate->SetMainTexture(WexoTools::SpriteTexture());
    } else {
        const Handle<UISprite> sliced = UISprite::Create("Sprite", parent, atlasName, sprite);
        sliced->SetSpriteType(UIBasicSprite::Type::Sliced);
        sliced->PerfectAfterLoad = false;
        plate = sliced;
    }
    plate->SetColor(color);
    plate->SetDepth(depth);
    return plate;
}

void UIPopupList::AddRows(Handle<GameObject> list, Vector2 rowSize) {
    const Handle<UIWidget> highlight = AddPlate(list, highlightSprite, highlightColor, kHighlight);
    highlight->SetEnabled(false);
    for (size_t i = 0; i < items.size(); ++i) {
        const Vector2 corner(0, -rowSize.y * (i + 1));
        // Holds copies, as the rows call it after this method has returned. They share one
        // highlight, which moves to the row in question and stays there when the pointer leaves.
        const auto mark = [=] {
            highlight->SetRect(corner.x, corner.y, rowSize.x, rowSize.y);
            highlight->SetEnabled(true);
        };
        if (items[i] == mSelectedItem) mark();
        UIEventListener& row = AddTouchArea(list, corner, rowSize, kRow);
        row.onHover = row.onPress = [mark](Handle<GameObject>, bool on) {
            if (on) mark();
        };
        // The text is a copy, so later changes to the items don't matter. Closing first means that
        // a list opened by a listener stays open.
        row.onClick = [self = Handle<UIPopupList>(this), item = items[i]](Handle<GameObject>) {
            Close();
            if (self) self->SetValue(item);
        };
    }
}

void UIPopupList::Place(Handle<GameObject> list, Vector4 ownEdges, Vector2 size, Vector2 window) const {
    // ownEdges holds left, bottom, right and top, with the window's centre at zero. In a window
    // 600 high, a control from -250 to -220 has 50 below and 520 above, so under Auto a list of 72
    // opens above.
    const float roomBelow = ownEdges.y + window.y * 0.5f, roomAbove = window.y * 0.5f - ownEdges.w;
    const bool above =
        position == Position::Above || (position == Position::Auto && size.y > roomBelow && roomAbove > roomBelow);
    Vector2 low(ownEdges.x, above ? ownEdges.w : ownEdges.y - size.y);
    low += WexoMath::ConstrainRect(low, low + size, window * -0.5f, window * 0.5f);
    // low is the lower left corner, but the list's origin is its top left one, hence the added
    // height.
    list->GetTransform().SetLocalPosition({RoundEven(low + Vector2(0, size.y)), 0});
}

}  // namespace ferro
