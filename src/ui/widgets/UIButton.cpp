/*
 * Builds buttons from a sprite, an optional label and a scale tween, and turns presses into
 * clicks. Press shrinks the button, Release springs it back, and mClickCallBack runs when the
 * spring has finished, or inside Release when there is no press tween. mPressed, mExcute,
 * mMultiExcute and multiClick carry the state of a tap between these calls, and a quick second
 * Press delivers the waiting click early. The onClick list is separate and runs from OnClick.
 */
#include "ui/widgets/UIButton.h"

#include "assets/ResCommon.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/TransformTweens.h"

namespace ferro {
namespace {

constexpr Vector3 kRestScale{1, 1, 1};
constexpr Vector3 kPressedScale{0.9f, 0.9f, 1};
constexpr float kPressSeconds = 0.1f;
constexpr float kReleaseSeconds = 0.2f;
constexpr float kCancellingStep = 10;
constexpr int kDefaultSide = 100;

/// Played backwards, it swings out to about 1.1 and settles.
constexpr Keyframe kReleaseKeys[] = {{0, 0, -1.606284f, -1.606284f},
                                     {0.4998975f, -0.9955795f, -1.960803f, -1.960803f},
                                     {0.5030023f, -0.9954962f, 3.801933f, 3.801933f},
                                     {1, 1, 4.453877f, 4.453877f}};

}  // namespace

FERRO_DESCRIBE(UIButton) {
    type.Field<&UIButton::pixelSnap>("pixelSnap")
        .Field<&UIButton::isReaponseClose>("isReaponseClose")
        .Field<&UIButton::onClick>("onClick")
        .Field<&UIButton::mLabel>("label")
        .Field<&UIButton::mEnableScale>("enableScale");
}

FERRO_DESCRIBE(ExUIButton) {}

Handle<UIButton> UIButton::CreateBare(Handle<GameObject> parent) {
    const Handle<UISprite> sprite = UISprite::Create("button", parent);
    sprite->SetPivot(UIWidget::Pivot::Center);
    const Handle<UIButton> button = sprite->GetGameObject().AddComponent<UIButton>();
    button->mSprite = sprite;
    const Handle<TweenScale> tween = sprite->GetGameObject().AddComponent<TweenScale>();
    // An enabled tween runs, so it rests until a press plays it.
    tween->SetEnabled(false);
    tween->duration = kPressSeconds;
    return button;
}

Handle<UIButton> UIButton::Create(std::string name, Handle<GameObject> parent, std::string atlas,
                                  std::string spriteName, std::string labelString, int width, int height,
                                  bool enableScale) {
    const auto& fromPool = ResCommon::instance().getButtonFromPool;
    Handle<UIButton> button = fromPool ? fromPool() : Handle<UIButton>();
    if (!button) button = CreateBare(parent);

    button->SetName(std::move(name));
    button->SetAtlasName(std::move(atlas));
    Transform& transform = button->GetTransform();
    transform.SetParent(parent ? &parent->GetTransform() : nullptr, false);
    transform.SetLocalScale(Vector3(1));
    transform.SetLocalPosition({});

    const Handle<UISprite> sprite = button->GetSprite();
    sprite->ResetPanel();
    sprite->SetDepth(WexoTools::CalculateNextDepth(parent));
    // One missing side is enough: 0 by 50 becomes 100 by 100, and the 50 is not used.
    sprite->PerfectAfterLoad = width <= 0 || height <= 0;
    sprite->SetHeight(sprite->PerfectAfterLoad ? kDefaultSide : height);
    sprite->SetWidth(sprite->PerfectAfterLoad ? kDefaultSide : width);

    if (!labelString.empty()) {
        const Handle<UILabel> label = button->mLabel ? button->mLabel : button->AddLabel();
        label->SetText(std::move(labelString));
        // Asked again once the sprite has its depth, so that the label can lie above it.
        label->SetDepth(WexoTools::CalculateNextDepth(parent));
    } else {
        // The empty label of a pooled button would lie behind the sprite, and hide a text that is set later.
        button->SetDepth(sprite->GetDepth());
    }
    button->SetNormalSprite(std::move(spriteName));
    button->SwitchScale(enableScale);
    return button;
}

Handle<UISprite> UIButton::GetSprite() {
    if (!mSprite) mSprite = GetComponent<UISprite>();
    return mSprite;
}

Handle<UILabel> UIButton::GetLabel() {
    if (!mLabel) mLabel = GetGameObject().GetComponentInChildren<UILabel>();
    if (!mLabel) AddLabel()->SetDepth(WexoTools::CalculateNextDepth(GetGameObject()));
    return mLabel;
}

Handle<UILabel> UIButton::AddLabel() {
    mLabel = UILabel::Create(GetGameObject());
    mLabel->SilenceSetText("");
    return mLabel;
}

void UIButton::SetAtlasName(std::string name) {
    mAtlasName = name;
    if (GetSprite()) mSprite->SetAtlasName(std::move(name));
}

void UIButton::OnInit() {
    const Handle<UISprite> sprite = GetComponent<UISprite>();
    if (!sprite) return;
    WexoTools::AddWidgetCollider(GetGameObject());
    mSprite = sprite;
    mNormalSprite = sprite->GetSpriteName();
}

std::string UIButton::GetNormalSprite() {
    // Takes the name anew from the sprite, so a name set on the sprite directly is the one
    // returned.
    OnInit();
    return mNormalSprite;
}

void UIButton::SetNormalSprite(std::string name) {
    // Compared before the name is written; afterwards the two are equal and MakePixelPerfect would
    // never run.
    const bool changes = GetSprite() && mSprite->GetSpriteName() != name;
    if (mSprite) mSprite->SetSpriteName(name);
    OnInit();
    mNormalSprite = name;
    if (!mSprite) return;
    mSprite->SetSpriteName(std::move(name));
    if (changes && pixelSnap) mSprite->MakePixelPerfect();
}

int UIButton::GetDepth() {
    return GetSprite() ? mSprite->GetDepth() : 0;
}

void UIButton::SetDepth(int depth) {
    if (GetSprite()) mSprite->SetDepth(depth);
    // Added as a double, since the largest int plus 1 would overflow.
    if (mLabel) mLabel->SetDepth(ToInteger(depth + 1.0));
}

bool UIButton::GetIsEnabled() const {
    const Handle<Collider> collider = GetComponent<Collider>();
    return IsEnabled() && collider && collider->IsEnabled();
}

void UIButton::SetIsEnabled(bool enabled) {
    if (enabled == GetIsEnabled()) return;
    const Handle<Collider> collider = GetComponent<Collider>();
    collider ? collider->SetEnabled(enabled) : SetEnabled(enabled);
}

void UIButton::ClearAllEvent() {
    mClickCallBack = onPress = onRelease = onPlaySound = nullptr;
    onClick.clear();
}

void UIButton::SwitchScale(bool on) {
    if (GetComponent<TweenScale>()) mEnableScale = on;
}

// None also when scaling is off; Release then delivers the click at once instead of after the
// spring.
Handle<TweenScale> UIButton::GetPressTween() const {
    return mEnableScale ? GetComponent<TweenScale>() : Handle<TweenScale>();
}

// The hook holds a plain this, so it must be gone before the button is. A new press drops it too,
// so that the old spring cannot deliver a click for it.
void UIButton::DropFinishHook() {
    if (const Handle<TweenScale> tween = GetComponent<TweenScale>()) tween->onfinishedCallBack = nullptr;
}

void UIButton::OnEnable() {
    mPressed = mExcute = mMultiExcute = multiClick = false;
    DropFinishHook();
    // Hidden under a finger, it has missed its release and would stay shrunk.
    if (const Handle<TweenScale> tween = GetPressTween(); std::exchange(mHeld, false) && tween) PlayRelease(*tween);
}

void UIButton::OnDestroy() {
    ClearAllEvent();
    DropFinishHook();
}

void UIButton::PlayPress(TweenScale& tween) {
    tween.from = kRestScale;
    tween.to = kPressedScale;
    tween.duration = kPressSeconds;
    tween.method = TweenType::Linear;
    tween.PlayForward();
}

// Runs the ends set by PlayPress backwards. After a full press the curve is read from its key at
// 1, scale 0.9, past about -0.9956 near the middle, where 1 + 0.1 * 0.9956 is nearly 1.1, to its
// key at 0, scale 1. Method None is what selects the curve.
void UIButton::PlayRelease(TweenScale& tween) {
    tween.duration = kReleaseSeconds;
    tween.method = TweenType::None;
    tween.animationCurve =
        std::make_shared<AnimationCurve>(std::vector(std::begin(kReleaseKeys), std::end(kReleaseKeys)));
    tween.PlayReverse();
}

// False means that a callback has destroyed the button; the caller must then return without
// touching a member. A swallowed click still reaches the script's overall call, but not
// mClickCallBack.
bool UIButton::DeliverClick(bool swallowed) {
    if (!mClickCallBack) return true;
    const Handle<GameObject> object = GetGameObject();
    if (isReaponseClose) LuaScriptMgr::CallLuaFunction("OverallOnClickCall", object);
    if (!swallowed) mClickCallBack(object);
    return IsAlive();
}

void UIButton::Press() {
    // The last tap's click is still waiting for its spring, and the hook that would deliver it is
    // dropped below, so it goes out now. mMultiExcute then makes OnSprungBack swallow the next: of
    // two quick taps, the first is delivered here and the second is not.
    if (multiClick && mClickCallBack) {
        if (!DeliverClick(false)) return;
        mMultiExcute = true;
    }
    DropFinishHook();
    multiClick = mPressed = mHeld = true;
    mExcute = false;
    if (const Handle<TweenScale> tween = GetPressTween()) PlayPress(*tween);
    onPlaySound ? onPlaySound() : onPlayDefaultSound();
    onPress(Handle<GameObject>(GetGameObject()));
}

void UIButton::Release() {
    mHeld = false;
    if (mPressed) {
        if (const Handle<TweenScale> tween = GetPressTween()) {
            tween->onfinishedCallBack = [this](bool forward) { OnSprungBack(forward); };
        } else if (!std::exchange(mExcute, true)) {
            if (!DeliverClick(false)) return;
            multiClick = mMultiExcute = false;
        }
    }
    mPressed = false;
    if (const Handle<TweenScale> tween = GetPressTween()) PlayRelease(*tween);
    onRelease(Handle<GameObject>(GetGameObject()));
}

void UIButton::OnSprungBack(bool forward) {
    // A finished forward run does not count, and mExcute lets the spring deliver once for each
    // press.
    if (!forward && !std::exchange(mExcute, true)) {
        if (!DeliverClick(mMultiExcute)) return;
        multiClick = false;
        DropFinishHook();
    }
    mMultiExcute = false;
}

void UIButton::OnDrag(Vector2 delta) {
    // Measures a single step, not the whole way: (6, 8) gives 100 and keeps the click, (8, 8)
    // gives 128 and cancels it. The button still springs back on release.
    if (glm::dot(delta, delta) > kCancellingStep * kCancellingStep) mPressed = multiClick = mMultiExcute = false;
}

void UIButton::OnClick() {
    // A click that an entry of the list raises on this button is dropped while current is set.
    if (current || !GetIsEnabled()) return;
    current = this;
    EventDelegate::Execute(onClick);
    current = {};
}

}  // namespace ferro
