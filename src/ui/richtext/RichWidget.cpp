/*
 * Fills, wires and recycles the child widgets from which a rich label is built. Take hands out a
 * record from a pool shared by all labels or makes one, a Show method fills its widget from a node
 * and sets a relative depth, and FollowDepth adds the owner's depth to that. Listen comes after
 * showing, because the collider is measured from the widget. Hide undoes what these steps left
 * behind, and ReturnToPool relies on it so that the next user finds an empty widget.
 */
#include "ui/richtext/RichWidget.h"

#include <deque>
#include <map>

#include "platform/engine/base/Numbers.h"
#include "platform/engine/physics/Collider.h"
#include "ui/controls/UIDragScrollView.h"
#include "ui/richtext/UIRichNode.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoMath.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/TransformTweens.h"
#include "ui/tween/TweenColorLetters.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIExFrameASprite.h"

namespace ferro {
namespace {

using Type = RichWidget::WidgetType;

constexpr Vector3 kParkingPlace{-10000, -1000, 0};
constexpr int kNewLabelSize = 18;
// With no depth in the node, text lies at 2, an image at 1 and a background at 2 - 2 = 0, so the
// background is the lowest and the text the highest.
constexpr int kTextDepth = 2;
constexpr int kImageDepth = 1;
constexpr int kBackgroundBehindText = 2;

struct Pool {
    std::map<Type, std::deque<std::shared_ptr<RichWidget>>> WidgetPool;
    Handle<GameObject> holder;
};

/// Its holder is missing while there is no root to put it under.
Pool& GetPool() {
    constexpr const char* kHolderName = "RichWidgetPool";
    Pool& pool = Immortal<Pool>();
    if (pool.holder) return pool;
    // The queued records belonged to a holder that is gone, so they are dropped before a new one
    // is made.
    pool.WidgetPool.clear();
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    // Without a usable root the queues are empty and the holder is null: Take then makes new
    // widgets, and ReturnToPool hides a widget without keeping it.
    if (!root || root->GetGameObject().IsBeingDestroyed()) return pool;
    if (const Handle<Transform> stale = root->GetTransform().Find(kHolderName)) Destroy(stale->GetGameObject());
    pool.holder = WexoTools::AddChild(root->GetGameObject(), kHolderName);
    pool.holder->SetActive(false);
    return pool;
}

// The kind of widget made here is what the Show methods cast to, so a record must be shown by the
// method that suits its type.
Handle<UIWidget> MakeWidget(Type type, GameObject& owner) {
    if (type == Type::label) return UILabel::CreateSilence(owner, "", kNewLabelSize, "");
    if (type == Type::frameSprite) return UIExFrameASprite::Create("frameImg", owner, "", "");
    return UISprite::Create("img", owner, "", "");
}

// A node depth of -1 counts as no depth, which leaves the offset alone. The sum is made in double
// because a depth from the markup near the largest int would overflow in int.
int OffsetDepth(int nodeDepth, int offset) {
    return nodeDepth == -1 ? offset : ToInteger(static_cast<double>(nodeDepth) + offset);
}

std::string WithStyleCodes(const UIRichText& node, std::u16string_view piece) {
    // The style is one value, not two flags, so the combined one has to count for both codes.
    const bool both = node.fontStyle == FontStyle::BoldAndItalic;
    const std::pair<bool, char> innermostFirst[] = {{both || node.fontStyle == FontStyle::Italic, 'i'},
                                                    {both || node.fontStyle == FontStyle::Bold, 'b'},
                                                    {node.underLine, 'u'},
                                                    {node.stroke, 's'}};
    std::string text = ToUtf8(piece);
    // Each round wraps the result of the last one, which keeps the codes properly nested: "x" in
    // bold, italic and underlined becomes "[u][b][i]x[/i][/b][/u]".
    for (const auto& [wanted, code] : innermostFirst) {
        if (wanted) text = fmt::format("[{0}]{1}[/{0}]", code, text);
    }
    return text;
}

template <class... Components>
void Disable(const UIWidget& widget) {
    for (const Handle<Component> component : {widget.GetComponent(Components::StaticType())...}) {
        if (component) component->SetEnabled(false);
    }
}

}  // namespace

std::shared_ptr<RichWidget> RichWidget::Take(WidgetType type, GameObject& owner) {
    for (auto& idle = GetPool().WidgetPool[type]; !idle.empty();) {
        const std::shared_ptr<RichWidget> pooled = std::move(idle.front());
        idle.pop_front();
        // A record whose widget was destroyed while it waited is dropped, and the next one is
        // tried.
        if (!pooled->widget) continue;
        WexoTools::Adopt(owner, pooled->widget->GetGameObject());
        return pooled;
    }
    return std::make_shared<RichWidget>(type, MakeWidget(type, owner));
}

void RichWidget::ReturnToPool() {
    Pool& pool = GetPool();
    if (!widget || widget->GetGameObject().IsBeingDestroyed()) return;
    // Comes before the check of the holder, so the widget is emptied even when there is no pool to
    // keep it.
    Hide();
    if (!pool.holder || pool.holder->IsBeingDestroyed()) return;
    WexoTools::Adopt(pool.holder, widget->GetGameObject());
    // The queue shares ownership and so keeps the record alive. Call this once for each Take,
    // since the queue does not look for a record that it already holds.
    pool.WidgetPool[widgetType].push_back(shared_from_this());
}

// Needs a live widget; ReturnToPool checks that before it calls this.
void RichWidget::Hide() {
    used = false;
    if (const Handle<UILabel> label = Cast<UILabel>(widget)) {
        label->SetText("");
        label->SetApplyGradient(false);
    } else if (const Handle<UISprite> sprite = Cast<UISprite>(widget)) {
        if (const Handle<UIExFrameASprite> frames = Cast<UIExFrameASprite>(widget)) frames->Clear();
        sprite->SetAtlasName("");
        sprite->SetSpriteName("");
    }
    if (const Handle<UIEventListener> listener = widget->GetComponent<UIEventListener>()) listener->Clear();
    // The callback set by Release owns this record. Dropping it ends that ownership and also
    // discards a click that still waits for its animation.
    if (scale) scale->onfinishedCallBack = nullptr;
    Disable<UIEventListener, UIDragScrollView, BoxCollider, TweenColorLetters, TweenLetters, TweenScale>(*widget);
    widget->GetTransform().SetLocalPosition(kParkingPlace);
    // A scale animation stopped halfway would otherwise leave its size to the next user.
    widget->GetTransform().SetLocalScale(Vector3(1));
}

void RichWidget::ShowText(const UIRichText& node, std::u16string_view piece) {
    UILabel& label = *Cast<UILabel>(widget);
    // The resource manager would make it opaque, whatever its colour says.
    label.dirty = false;
    label.SetFontSize(node.fontSize);
    label.SetUseBitmapFont(node.useBitmap && !UIHelper::OnlyUseDynamicFont);
    // The name follows the mode that the label has just been given, so this must come after
    // SetUseBitmapFont.
    label.SetFontName(label.GetUseBitmapFont() ? node.bitmapFontName : node.dynamicFontName);
    label.SilenceSetText(WithStyleCodes(node, piece));
    label.SetColor(node.color);
    label.SetEffectColor(node.effectColor);
    label.SetEffectStyle(node.effectStyle);
    label.SetEffectDistance({node.offsetX, node.offsetY});
    label.SetEffectOutlineDilate(node.effectSize);
    label.SetEffectUnderlayDilate(node.underlaySize);
    label.SetApplyGradient(node.useGradient);
    label.SetGradientTop(node.topColor);
    label.SetGradientBottom(node.bottomColor);

    GameObject& object = label.GetGameObject();
    if (node.tweenColor) {
        TweenColorLetters::BeginColorTween(object, node.tweenColorDuration, node.tweenColorType, node.tweenColorList);
    }
    if (node.tweenLetters) {
        TweenLetters::BeginTween(object, node.tweenLettersDuration, node.tweenLettersType, node.tweenLettersSl,
                                 node.tweenLettersProp);
    }
    depth = OffsetDepth(node.depth, kTextDepth);
    label.MakePixelPerfect();
    // Measured once more when the first measure gave no width.
    if (label.GetWidth() == 0) label.MakePixelPerfect();
}

void RichWidget::ShowImage(const UIRichImage& node) {
    UISprite& sprite = *Cast<UISprite>(widget);
    sprite.PerfectAfterLoad = false;
    sprite.ignoreBatch = node.ignoreBatch;
    sprite.SetAtlasName(node.atlasName);
    // The list must hold at least one sprite. The first is shown here; with three sprites, a frame
    // sprite gets the other two added below.
    sprite.SetSpriteName(node.spriteList.front());
    if (const Handle<UIExFrameASprite> frames = Cast<UIExFrameASprite>(widget)) {
        for (size_t i = 1; i < node.spriteList.size(); ++i) frames->AddSprite(node.spriteList[i]);
        frames->SetIntervalSec(node.interval);
    }
    sprite.SetSpriteType(node.fillType);
    sprite.SetWidth(node.width);
    sprite.SetHeight(node.height);
    sprite.SetGray(node.isgray);
    depth = OffsetDepth(node.depth, kImageDepth);
}

void RichWidget::ShowBackground(const UIRichText& node, const RichWidget& text) {
    UISprite& sprite = *Cast<UISprite>(widget);
    sprite.PerfectAfterLoad = false;
    sprite.SetAtlasName(node.bgAtlas);
    sprite.SetSpriteName(node.bgSprite);
    sprite.SetName("bg");
    sprite.SetSpriteType(UIBasicSprite::Type::Sliced);
    // A width or height of 0 or less means that of the text, which therefore has to be shown
    // before its background.
    sprite.SetWidth(node.bgWidth > 0 ? node.bgWidth : text.widget->GetWidth());
    sprite.SetHeight(node.bgHeight > 0 ? node.bgHeight : text.widget->GetHeight());
    WexoTools::Adopt(text.widget->GetGameObject(), sprite.GetGameObject());
    depth = ToInteger(static_cast<double>(text.depth) - kBackgroundBehindText);
}

void RichWidget::FollowDepth(int ownerDepth) {
    if (widget) widget->SetDepth(ToInteger(static_cast<double>(ownerDepth) + depth));
}

// A pooled widget may bring a collider that Hide switched off and that still has its old size, so
// it is switched on and measured again.
void RichWidget::FitCollider() {
    const Handle<BoxCollider> collider = widget->GetComponent<BoxCollider>();
    if (!collider) {
        WexoTools::AddWidgetCollider(widget->GetGameObject());
        return;
    }
    const Bounds bounds = WexoMath::CalculateRelativeWidgetBounds(widget->GetTransform());
    collider->SetEnabled(true);
    collider->SetCenter(bounds.center);
    collider->SetSize({Vector2(bounds.GetSize()), 0});
}

void RichWidget::Listen(const UIRichNode& node, std::function<void()> report) {
    GameObject& object = widget->GetGameObject();
    FitCollider();
    if (node.canScroll) object.GetOrAddComponent<UIDragScrollView>()->SetEnabled(true);
    UIEventListener& listener = *UIEventListener::Get(object);
    listener.SetEnabled(true);
    // Without scaling, a click is reported at once. With it, press and release are followed
    // instead, and the report waits for the animation.
    if (!node.scale) {
        listener.onClick = [report](Handle<GameObject>) { report(); };
        return;
    }
    if (!scale) scale = object.AddComponent<TweenScale>();
    scale->SetEnabled(false);
    mPressed = false;
    // Only Hide and the end of the object drop these, so they may own this record.
    const std::shared_ptr<RichWidget> self = shared_from_this();
    // A drag makes the press no click: the release that follows finds mPressed false and sets no
    // callback.
    listener.onDragStart = [self](Handle<GameObject>) { self->mPressed = false; };
    listener.onPress = [self, report](Handle<GameObject>, bool down) { down ? self->Press() : self->Release(report); };
}

void RichWidget::Press() {
    mReported = false;
    mPressed = true;
    UIButton::PlayPress(*scale);
}

void RichWidget::Release(const std::function<void()>& report) {
    scale->onfinishedCallBack = nullptr;
    if (std::exchange(mPressed, false)) {
        // Reports when the animation has finished backwards, not when the finger lifts. mReported
        // limits it to one report for each press, however often the animation ends.
        scale->onfinishedCallBack = [self = shared_from_this(), report](bool forward) {
            if (!forward && !std::exchange(self->mReported, true)) report();
        };
    }
    // Played last, so that the callback is in place before the animation can finish. It is played
    // after a drag too.
    UIButton::PlayRelease(*scale);
}

}  // namespace ferro
