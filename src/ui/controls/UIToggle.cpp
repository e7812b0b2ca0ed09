/*
 * Keeps a check box's state and, in a numbered group, clears the others when one is checked.
 * SetValue and the clearing of a group both end in Set, which stores the state first, then clears
 * the group, then fades the sprite and tells the listeners. Toggles find each other through one
 * shared list of the enabled ones.
 */
#include "ui/controls/UIToggle.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Describe.h"
#include "ui/tween/WidgetTweens.h"

namespace ferro {
namespace {

constexpr float kFadeSeconds = 0.15f;

struct EnabledToggles : std::vector<Handle<UIToggle>> {};

}  // namespace

FERRO_DESCRIBE(UIToggle) {
    type.Field<&UIToggle::mChecked>("value")
        .Field<&UIToggle::group>("group")
        .Field<&UIToggle::optionCanBeNone>("optionCanBeNone")
        .Field<&UIToggle::activeSprite>("activeSprite")
        .Field<&UIToggle::instantTween>("instantTween")
        .Field<&UIToggle::onChange>("onChange")
        .Field<&UIToggle::eventReceiver>("eventReceiver")
        .Field<&UIToggle::functionName>("functionName");
}

void UIToggle::OnEnable() {
    Immortal<EnabledToggles>().emplace_back(this);
}

void UIToggle::OnDisable() {
    std::erase(Immortal<EnabledToggles>(), Handle<UIToggle>(this));
}

void UIToggle::OnStart() {
    mStarted = true;
    Show(true);
    // Of two checked toggles in a group, the first to start clears the other if that is enabled by
    // then and its validator agrees.
    if (mChecked) ClearRestOfGroup();
}

void UIToggle::SetValue(bool checked) {
    // The last condition lets any state through before the start, when nothing has been shown or
    // told yet.
    if (checked || group == 0 || optionCanBeNone || !mStarted) Set(checked);
}

void UIToggle::Set(bool checked) {
    if (checked == mChecked || (validator && !Validate(validator)(checked))) return;
    mChecked = checked;
    if (checked) ClearRestOfGroup();
    // A listener of the others may have had a say.
    if (!IsAlive() || !mStarted || mChecked != checked) return;
    Show(instantTween || !IsActiveAndEnabled());
    if (!current) Notify();
}

void UIToggle::ClearRestOfGroup() {
    if (group == 0) return;
    // Goes over a copy, since the listeners of a cleared toggle may enable or disable others and
    // so change the list. They may also clear this one, hence the repeated look at mChecked.
    for (const Handle<UIToggle>& other : EnabledToggles(Immortal<EnabledToggles>())) {
        if (mChecked && other && other.Get() != this && other->group == group) other->Set(false);
    }
}

void UIToggle::Show(bool instantly) {
    if (activeSprite) TweenAlpha::Begin(activeSprite->GetGameObject(), instantly ? 0 : kFadeSeconds, mChecked ? 1 : 0);
}

void UIToggle::Notify() {
    current = this;
    onValueChange(mChecked);
    if (IsAlive()) EventDelegate::Execute(onChange);
    if (IsAlive() && eventReceiver) eventReceiver->SendMessage(std::string(functionName), mChecked, Receiver::Optional);
    // It is static, so it can be emptied even after a listener has destroyed this toggle.
    current = {};
}

}  // namespace ferro
