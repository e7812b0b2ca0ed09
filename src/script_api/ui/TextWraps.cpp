/*
 * Binds the text classes to Lua: labels, rich labels, input fields, and the letter tween with its
 * settings type. UILabel has the largest set of entries, mostly accessor pairs, so a script's
 * assignment runs the label's setter rather than writing a field. UILabel and UIRichlabel are
 * registered as widgets, whereas UIInput is a FerroBehaviour with a label field of its own.
 */
#include "script_api/ui/TextWraps.h"

#include "platform/binding/Class.h"
#include "ui/richtext/UIRichlabel.h"
#include "ui/toolkit/UIInput.h"

namespace ferro {

// UILabel::Create is overloaded, so its bare address would be ambiguous; each static_cast names
// one signature exactly. The forms take one, three and four arguments, with the parent first. A
// further overload reaches scripts once a cast for it is added to the list.
void UILabelWrap::Register(LuaState& lua) {
    using Label = Handle<UILabel>;
    using Parent = Handle<GameObject>;
    // MinEffectOutlineDilate is a field and effectOutlineDilate a property: writing the first is a
    // direct store, while writing the second calls SetEffectOutlineDilate.
    Class<UILabel, UIWidget>(lua, "UILabel")
        .Overloads<static_cast<Label (*)(Parent)>(&UILabel::Create),
                   static_cast<Label (*)(Parent, std::string, int)>(&UILabel::Create),
                   static_cast<Label (*)(Parent, std::string, int, std::string)>(&UILabel::Create)>("Create")
        .Variable<&UILabel::useArtFont>("useArtFont")
        .Variable<&UILabel::MinEffectOutlineDilate>("MinEffectOutlineDilate")
        .Variable<&UILabel::GetFontName, &UILabel::SetFontName>("FontName")
        .Variable<&UILabel::GetUseBitmapFont, &UILabel::SetUseBitmapFont>("useBitmapFont")
        .Variable<&UILabel::GetText, &UILabel::SetText>("text")
        .Variable<&UILabel::GetFontSize, &UILabel::SetFontSize>("fontSize")
        .Variable<&UILabel::GetAlignment, &UILabel::SetAlignment>("alignment")
        .Variable<&UILabel::GetApplyGradient, &UILabel::SetApplyGradient>("applyGradient")
        .Variable<&UILabel::GetGradientTop, &UILabel::SetGradientTop>("gradientTop")
        .Variable<&UILabel::GetGradientBottom, &UILabel::SetGradientBottom>("gradientBottom")
        .Variable<&UILabel::GetSpacingX, &UILabel::SetSpacingX>("spacingX")
        .Variable<&UILabel::GetSpacingY, &UILabel::SetSpacingY>("spacingY")
        .Variable<&UILabel::GetOverflowMethod, &UILabel::SetOverflowMethod>("overflowMethod")
        .Variable<&UILabel::GetEffectStyle, &UILabel::SetEffectStyle>("effectStyle")
        .Variable<&UILabel::GetEffectColor, &UILabel::SetEffectColor>("effectColor")
        .Variable<&UILabel::GetEffectOutlineDilate, &UILabel::SetEffectOutlineDilate>("effectOutlineDilate")
        .Variable<&UILabel::GetEffectUnderlayDilate, &UILabel::SetEffectUnderlayDilate>("effectUnderlayDilate")
        .Variable<&UILabel::GetEffectDistance, &UILabel::SetEffectDistance>("effectDistance");
}

// Registers neither functions nor a constructor; scripts use the name WexoText to reach these two
// switches.
void WexoTextWrap::Register(LuaState& lua) {
    Class<WexoText, StaticLibrary>(lua, "WexoText")
        .Variable<&WexoText::boldUseShader>("boldUseShader")
        .Variable<&WexoText::outlineUseShader>("outlineUseShader");
}

// characterLimit is stored directly, so assigning it runs no UIInput code, while assigning value
// goes through SetValue. onChangeCallBack is one field, so a plain assignment replaces the handler
// that was there.
void UIInputWrap::Register(LuaState& lua) {
    Class<UIInput, FerroBehaviour>(lua, "UIInput")
        .Function<&UIInput::BindInputMoveObj>("BindInputMoveObj")
        .DelegateConstructor("OnValidate")
        .Variable<&UIInput::label>("label")
        .Variable<&UIInput::characterLimit>("characterLimit")
        .Variable<&UIInput::onChangeCallBack>("onChangeCallBack")
        .Variable<&UIInput::GetValue, &UIInput::SetValue>("value");
}

// Registers the type and its UITweener base without adding members.
void TweenLettersWrap::Register(LuaState& lua) {
    Class<TweenLetters, UITweener>(lua, "TweenLetters");
}

// The type is nested in TweenLetters in C++ but registered under its short name, so that name must
// not clash with another registered class. Scripts get a constructor but no fields.
void AnimationPropertiesWrap::Register(LuaState& lua) {
    Class<TweenLetters::AnimationProperties>(lua, "AnimationProperties").New<>();
}

// depth is also registered on UIWidget; the entry here uses the accessors found through
// UIRichlabel. layoutCallback is a single assignable field, separate from the AddCallback and
// RemoveCallback functions.
void UIRichlabelWrap::Register(LuaState& lua) {
    Class<UIRichlabel, UIWidget>(lua, "UIRichlabel")
        .Function<&UIRichlabel::RemoveCallback>("RemoveCallback")
        .Function<&UIRichlabel::AddCallback>("AddCallback")
        .Function<&UIRichlabel::Create>("Create")
        .Variable<&UIRichlabel::layoutCallback>("layoutCallback")
        .Variable<&UIRichlabel::GetLineInterval, &UIRichlabel::SetLineInterval>("lineInterval")
        .Variable<&UIRichlabel::GetAlign, &UIRichlabel::SetAlign>("align")
        .Variable<&UIRichlabel::GetDepth, &UIRichlabel::SetDepth>("depth")
        .Variable<&UIRichlabel::GetText, &UIRichlabel::SetText>("text");
}

}  // namespace ferro
