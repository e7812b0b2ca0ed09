/*
 * Shows the errors queued in StatHelper one at a time, in a window built entirely in code. OnFrame
 * polls the queue and, when an error waits and no window is up, builds the widgets if needed, pops
 * the window up and takes the first error. The button then moves on to the next error or, with
 * none left, hides the window by its alpha, so the widgets can serve again. The component's own
 * object outlives scene changes, while the widgets hang under the active UI root and may have to
 * be rebuilt.
 */
#include "ui/screens/ErrorWindow.h"

#include "core/ClientInfo.h"
#include "platform/engine/base/Layers.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "shell/diagnostics/StatHelper.h"
#include "ui/controls/UIDragScrollView.h"
#include "ui/controls/UIScrollView.h"
#include "ui/controls/UISlider.h"
#include "ui/screens/PlainWidgets.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/TransformTweens.h"

namespace ferro {
namespace {

// Orders whole panels and is separate from the widget depths 1 to 3 used inside the window. The
// scroll view has a panel of its own, one above this.
constexpr int kPanelDepth = 90000;
constexpr int kFontSize = 26;
constexpr float kPopSeconds = 0.7f;
constexpr Vector3 kPopScale{0.7f, 0.7f, 1};

constexpr Color kBackgroundColor{0.7f, 0.7f, 0.7f, 0.5f};
constexpr Color kStripeColor{0.345f, 0.345f, 0.345f, 0.36f};
constexpr Color kBarColor{0.8f, 0.985f, 0.776f, 1};

constexpr Vector2 kButtonSize{100, 40};
constexpr Vector3 kScrollPosition{-284, 141, 0};
// Relative to the scroll area, whose own offset it nearly cancels: -284 + 284 = 0 and 141 - 138 =
// 3, so the clip region lies about the middle of the window.
constexpr Vector2 kClipCentre{284, -138};
constexpr float kBarWidth = 20;
constexpr float kThumbWidth = 36;
constexpr float kThumbShare = 0.1f;

struct Layout {
    Vector2 size;
    Vector2 stripesSize;  ///< The scroll bar is as high.
    Vector2 buttonPosition;
    Vector2 clipSize;
    Vector2 textPosition;
    int textWidth;
    Vector2 barPosition;
};

// The text position is relative to the scroll area as well. In landscape the text starts at -284 -
// 141 = -425 and, being 850 wide, ends at 425, within the window's 450 on each side.
constexpr Layout kLandscape{{900, 500}, {894, 494}, {400, -270}, {880, 480}, {-141, 90}, 850, {471, -1}};
constexpr Layout kPortrait{{500, 900}, {550, 894}, {200, -480}, {530, 880}, {59, 286}, 500, {285, -1}};

void AddBackground(GameObject& window, const Layout& layout) {
    const auto background = PlainWidgets::AddPlate(window, "Background", {}, layout.size, kBackgroundColor, 1);
    // Clicks beside the button land on this collider instead of on what lies behind the window.
    WexoTools::AddWidgetCollider(background->GetGameObject());

    const auto stripes = PlainWidgets::AddPlate(window, "Stripes", {-1, -1}, layout.stripesSize, kStripeColor, 2);
    stripes->SetMainTexture(WexoTools::SpriteStripTexture());
    stripes->SetSpriteType(UIBasicSprite::Type::Tiled);
    stripes->SetBorder({});
}

Handle<UIScrollBar> AddScrollBar(GameObject& window, const Layout& layout) {
    const float height = layout.stripesSize.y;
    const auto track = PlainWidgets::AddPlate(window, "Bar", layout.barPosition, {kBarWidth, height}, kBarColor, 2);
    GameObject& object = track->GetGameObject();
    WexoTools::AddWidgetCollider(object);

    const Handle<UIScrollBar> bar = object.AddComponent<UIScrollBar>();
    bar->SetBackgroundWidget(track);
    bar->SetForegroundWidget(PlainWidgets::AddPlate(object, "Thumb", {}, {kThumbWidth, height}, Color::White(), 3));
    bar->SetFillDirection(UIProgressBar::FillDirection::TopToBottom);
    bar->SetBarSize(kThumbShare);
    bar->SetValue(0);
    return bar;
}

Handle<UIScrollView> AddScrollView(GameObject& window, const Layout& layout) {
    const Handle<UIScrollView> view = WexoTools::AddChild(window, "Scroll")->AddComponent<UIScrollView>();
    view->GetTransform().SetLocalPosition(kScrollPosition);
    view->GetPanel()->SetDepth(kPanelDepth + 1);
    view->GetPanel()->SetBaseClipRegion({kClipCentre, layout.clipSize});
    view->movement = UIScrollView::Movement::Vertical;
    view->showScrollBars = UIScrollView::ShowCondition::Always;
    // The bar is a child of the window and not of the scroll area, so it neither moves with the
    // text nor is clipped with it.
    view->verticalScrollBar = AddScrollBar(window, layout);
    return view;
}

Handle<UILabel> AddText(GameObject& scrollArea, const Layout& layout) {
    const Handle<UILabel> text = UILabel::Create(scrollArea);
    // With the pivot at the top left, the text grows downwards from a fixed corner as ResizeHeight
    // adapts its height to the error.
    text->SetRawPivot(UIWidget::Pivot::TopLeft);
    text->GetTransform().SetLocalPosition({layout.textPosition, 0});
    text->SetFontSize(kFontSize);
    text->SetOverflowMethod(UILabel::Overflow::ResizeHeight);
    text->SetWidth(layout.textWidth);
    // An error may quote code, where "[i]" is no style.
    text->SetSupportEncoding(false);
    // UIDragScrollView gets its drag events through this collider, which lets the user scroll by
    // dragging the text itself.
    WexoTools::AddWidgetCollider(text->GetGameObject());
    text->GetGameObject().AddComponent<UIDragScrollView>();
    return text;
}

void PopUp(GameObject& window) {
    // Set before the tween begins, so that it runs from 0.7 up to full size.
    window.GetTransform().SetLocalScale(kPopScale);
    TweenScale::Begin(window, kPopSeconds, Vector3(1))->method = TweenType::Elastic_EaseOut;
}

}  // namespace

FERRO_DESCRIBE(ErrorWindow) {}

void ErrorWindow::CreateInstance() {
    if (mInstance) return;
    const Handle<GameObject> object = GameObject::Create("ErrorWindow");
    object->KeepAcrossScenes();
    mInstance = object->AddComponent<ErrorWindow>();
}

void ErrorWindow::OnFrame() {
    // Scripts can reach the widgets through the root, and destroy them.
    const bool isWhole = mPanel && mScrollView && mText;
    // While a complete window is up, further errors wait in the queue for Confirm. If its widgets
    // were destroyed, the next waiting error brings up a new one.
    if ((mShowing && isWhole) || !StatHelper::NeedShowErrorWindow()) return;
    if (!isWhole) {
        const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
        // Leaves before the queue is touched, so the error is kept and tried again in a later
        // frame.
        if (!root) return;
        // Removes what is left of a damaged window, as InitWindow makes a complete new one and
        // overwrites the handles.
        if (mPanel) Destroy(&mPanel->GetGameObject());
        InitWindow(root->GetGameObject());
    }
    PopUp(mPanel->GetGameObject());
    mShowing = true;
    // Confirm hides the window with alpha 0, so a window that is used again has to be made visible
    // here.
    mPanel->SetAlpha(1);
    TakeNextError();
}

void ErrorWindow::OnDestroy() {
    // The panel hangs under the UI root and not under this object, so it would otherwise stay
    // behind.
    if (mPanel) Destroy(&mPanel->GetGameObject());
}

void ErrorWindow::InitWindow(Handle<GameObject> root) {
    // The orientation is read only when the window is built. A window that is used again keeps the
    // layout it was made with.
    const Layout& layout = ClientInfo::IsHorizontal ? kLandscape : kPortrait;
    GameObject& window = *WexoTools::AddChild(root, "ErrorPanel");
    window.SetLayer(Layers::Find("UI"));
    mPanel = window.AddComponent<UIPanel>();
    mPanel->SetDepth(kPanelDepth);

    AddBackground(window, layout);
    const auto confirm = [self = Handle<ErrorWindow>(this)] { self->Confirm(); };
    PlainWidgets::AddButton(window, layout.buttonPosition, kButtonSize, 2, confirm)->SetText("确定");
    mScrollView = AddScrollView(window, layout);
    mText = AddText(mScrollView->GetGameObject(), layout);
}

// Needs an error in the queue and both widgets, which the callers see to. The text is read before
// its entry is removed, and the view is reset last, when the label already holds the new text.
void ErrorWindow::TakeNextError() {
    mText->SetText(StatHelper::GetFirstErrorInfo());
    StatHelper::RemoveFirstErrorInfo();
    mScrollView->ResetPosition();
}

void ErrorWindow::Confirm() {
    // With two errors queued at the start, the first click shows the second and the next click
    // hides the window. If a widget is gone, the window is hidden with the error still queued, and
    // OnFrame then builds a new one for it.
    if (StatHelper::NeedShowErrorWindow() && mScrollView && mText) return TakeNextError();
    mShowing = false;
    mPanel->SetAlpha(0);
}

}  // namespace ferro
