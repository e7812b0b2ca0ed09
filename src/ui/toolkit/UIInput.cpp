// The value, the caret and the label.

#include "ui/toolkit/UIInput.h"

#include "core/BLog.h"
#include "platform/binding/Convert.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIInputMarks.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/toolkit/WrappedUIInput.h"

namespace ferro {
namespace {

constexpr float kCaretWidth = 2;
constexpr double kBlinkSeconds = 0.5;

/// Those that have started.
std::vector<Handle<UIInput>>& InputList() {
    // Allocated once and never freed, so inputs that are destroyed during program exit can still
    // remove themselves from it.
    static auto& inputList = *new std::vector<Handle<UIInput>>();
    return inputList;
}

bool IsDigit(char32_t character) {
    return character >= U'0' && character <= U'9';
}

char32_t GetPasswordCharacter(const UILabel& label) {
    // Any other font has a platform font to fall back on.
    return label.useArtFont && !label.GlyphAvailable(U'*') && label.GlyphAvailable(U'x') ? U'x' : U'*';
}

}  // namespace

FERRO_DESCRIBE(UIInput) {
    type.Field<&UIInput::label>("label")
        .Field<&UIInput::inputType>("inputType")
        .Field<&UIInput::validation>("validation")
        .Field<&UIInput::characterLimit>("characterLimit")
        .Field<&UIInput::editBoxAlign>("editBoxAlign")
        .Field<&UIInput::activeTextColor>("activeTextColor")
        .Field<&UIInput::caretColor>("caretColor")
        .Field<&UIInput::selectionColor>("selectionColor");
}

void UIInput::UpdateAllInput() {
    // Goes by index and reads the size anew each time, so the list may change during the loop;
    // empty handles are skipped.
    for (size_t i = 0; i < InputList().size(); ++i) {
        if (const Handle<UIInput> input = InputList()[i]) input->UpdateLabel();
    }
}

std::string UIInput::CallJsFunc() {
    BLog::Log("Warning: this is not webgl in UIInput.CallJsFunc");
    return {};
}

void UIInput::OnStart() {
    WrappedUIInput::Init(*this);
    InputList().emplace_back(this);
    UpdateLabel();
}

void UIInput::OnFrame() {
    // Something else may have taken or cleared `selection` since the last frame. mEditing is
    // tested again before each step because this one can end the editing.
    if (mEditing && selection.Get() != this) SetSelected(false);
    if (mEditing) UpdateKeyboard();
    if (mEditing) HandleKeys();
    if (!IsActiveAndEnabled()) return;
    UpdateLabel();
    if (mEditing) UpdateMarks();
}

void UIInput::OnDisable() {
    SetSelected(false);
}

void UIInput::OnDestroy() {
    std::erase(InputList(), Handle<UIInput>(this));
    onChangeCallBack = nullptr;
    // The marks are children of the label's object, not of this one, so they would outlive the
    // input.
    for (const Handle<UIInputMarks> marks : {mCaretMark, mHighlight}) {
        if (marks) Destroy(marks->GetGameObject());
    }
}

// If the camera delivers OnSelect from within SetSelectedObject, mEditing already has its new
// value and the last call does nothing. That call asks again whether the input is enabled, as the
// camera's events may have disabled it.
void UIInput::SetSelected(bool selected) {
    if (selected == mEditing) return;
    if (selected && !IsActiveAndEnabled()) return;
    if (selected) {
        UICamera::SetSelectedObject(GetGameObject());
    } else if (UICamera::GetSelectedObject().Get() == &GetGameObject()) {
        UICamera::SetSelectedObject(nullptr);
    }
    // The cameras tell neither a disabled component, nor one whose object they had selected already.
    OnSelect(selected && IsActiveAndEnabled());
}

void UIInput::OnSelect(bool selected) {
    if (selected != mEditing) selected ? OnSelectEvent() : OnDeselectEvent();
}

// The former input is deselected while `selection` still names it, so that it clears the handle
// before this one takes it. Without a running touch, Select clamps INT_MAX to the length and the
// caret goes to the end.
void UIInput::OnSelectEvent() {
    if (selection) selection->SetSelected(false);
    selection = this;
    mEditing = true;
    WrappedUIInput::CallSelect(*this);
    // A press has placed the caret already.
    UICamera::currentTouch ? Select(mSelectionStart, mCaret) : Select(INT_MAX, INT_MAX);
}

// The editing state is dropped first, so a nested SetSelected(false) returns at once. The marks
// are updated here because OnFrame no longer does so once editing has ended; this hides the caret
// and collapses the selection.
void UIInput::OnDeselectEvent() {
    mEditing = false;
    lastSelected = this;
    if (selection.Get() == this) selection = nullptr;
    WrappedUIInput::CallDeselect(*this);
    CloseKeyboards();
    BLog::Log("android keyboard Hide by OnDeselectEvent");
    KeyboardWillHide();
    Select(mCaret, mCaret);
    UpdateLabel();
    UpdateMarks();
}

void UIInput::OnPress(bool pressed) {
    if (!pressed) return;
    if (const std::optional<int> index = GetIndexUnderPointer()) {
        // Shift extends the selection only in a field that is already being edited; any other
        // press starts a new one at the pointer.
        Select(mEditing && Input::IsKeyHeld(KeyCode::Shift) ? mSelectionStart : *index, *index);
    }
    OpenHostKeyboard();
}

void UIInput::OnDrag(Vector2 /*delta*/) {
    if (const std::optional<int> index = GetIndexUnderPointer()) Select(mSelectionStart, *index);
}

std::optional<int> UIInput::GetIndexUnderPointer() const {
    const std::optional<Vector3> point = label ? UICamera::GetPointOn(label->GetTransform()) : std::nullopt;
    if (!point) return std::nullopt;
    const Vector2 local = label->GetTransform().InverseTransformPoint(*point);
    // Beyond an edge lies the next character that is not shown, so that a drag scrolls.
    const Corners corners = label->GetLocalCorners();
    // -1 past the left edge, 1 past the right one, else 0. With mDrawStart at 5 and a label index
    // of 0, a pointer to the left gives 4, and ScrollToCaret then brings that character into view.
    // The sum may leave the text's range; Select clamps it.
    const int beyond = !mEditing || label->IsMultiLine() ? 0 : local.x < corners[0].x ? -1 : local.x > corners[2].x;
    return mDrawStart + label->GetCharacterIndexAtPosition(local) + beyond;
}

// Callers may pass indices outside the text. Restarting the blink keeps the caret lit right after
// it moves.
void UIInput::Select(int start, int caret) {
    const int size = static_cast<int>(mValue.size());
    mSelectionStart = std::clamp(start, 0, size);
    mCaret = std::clamp(caret, 0, size);
    mBlinkStart = Time::GetRealTimeAsDouble();
    mLabelDue = true;
}

void UIInput::HandleKeys() {
    // The braces make minmax return values. With two plain arguments it would return references to
    // the members, which Select changes below.
    const auto [begin, end] = std::minmax({mSelectionStart, mCaret});
    const int size = static_cast<int>(mValue.size());
    const bool extends = Input::IsKeyHeld(KeyCode::Shift), steps = extends || begin == end;
    // With 2 to 5 selected and no Shift, Left goes to 2 and Right to 5. With Shift or without a
    // selection, each moves the caret by one.
    const std::pair<KeyCode, int> moves[] = {{KeyCode::LeftArrow, steps ? mCaret - 1 : begin},
                                             {KeyCode::RightArrow, steps ? mCaret + 1 : end},
                                             {KeyCode::Home, 0},
                                             {KeyCode::End, size}};
    for (const auto& [key, caret] : moves) {
        if (Input::WasKeyPressed(key)) Select(extends ? mSelectionStart : caret, caret);
    }
    if (Input::IsKeyHeld(KeyCode::Control) && Input::WasKeyPressed(KeyCode::A)) Select(0, size);
    // Without a selection the character after the caret goes; at the end of the text the range is
    // empty.
    if (Input::WasKeyPressed(KeyCode::Delete)) Replace(begin, begin == end ? std::min(end + 1, size) : end, U"");
}

std::string UIInput::GetValue() const {
    return ToUtf8(mValue);
}

// Takes the same path as typing, so validation, the limit and the change callbacks apply here too.
void UIInput::SetValue(std::string_view value) {
    Replace(0, static_cast<int>(mValue.size()), ToUtf32(value));
}

void UIInput::SetHolderString(std::string text) {
    mTextHolder = std::move(text);
    mLabelDue = true;
}

char32_t UIInput::Validate(std::u32string_view text, int index, char32_t character) const {
    // A copy, so the function stays alive if it replaces onValidate while it runs.
    if (const OnValidate custom = onValidate) return custom(text, index, character);
    if (validation == Validation::None) return character;
    if (validation == Validation::Alphanumeric) {
        const bool letter = (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
        return letter || IsDigit(character) ? character : 0;
    }
    // Nothing may go before a leading minus: typing 4 at the front of "-12" is refused. A minus is
    // accepted only at index 0, a point only once and only for Float.
    if (index == 0 && text.starts_with(U'-')) return 0;
    const bool point = character == U'.' && validation == Validation::Float && text.find(U'.') == text.npos;
    return IsDigit(character) || point || (character == U'-' && index == 0) ? character : 0;
}

// Needs 0 <= begin <= end <= size. Characters are validated one by one against the value built so
// far; a refused one is skipped and the next is tried. With a limit of 5, putting "xy" at 2 into
// "abcd" gives "abxcd" with the caret at 3.
void UIInput::Replace(int begin, int end, std::u32string_view text) {
    std::u32string value = mValue;
    value.erase(begin, end - begin);
    int caret = begin;
    for (const char32_t typed : text) {
        if (characterLimit > 0 && std::ssize(value) >= characterLimit) break;
        if (const char32_t valid = Validate(value, caret, typed)) value.insert(caret++, 1, valid);
    }
    // exchange returns the old value, which is compared with the new one. Caret, keyboard and
    // label are brought up to date even if nothing changed, and before any callback can look at
    // them.
    const bool changed = std::exchange(mValue, std::move(value)) != mValue;
    Select(caret, caret);
    SyncKeyboard();
    UpdateLabel();
    if (!changed) return;
    onChange.Emit();
    // The local copy outlasts OnDestroy, which empties the member if the callback destroys the
    // input.
    if (const LuaFunction callback = onChangeCallBack) callback();
}

void UIInput::AdoptLabel() {
    mAdoptedLabel = label;
    // A placeholder set through SetHolderString, or taken from an earlier label, is kept.
    if (!mTextHolder) mTextHolder = label->GetText();
    mHolderColor = label->GetColor();
    label->SetSupportEncoding(false);
    label->keepCharactorLine = false;
    mLabelDue = true;
}

void UIInput::UpdateLabel() {
    if (!label) return;
    if (label != mAdoptedLabel) AdoptLabel();
    // A new size also forces an update, since it changes how much of the text fits.
    if (!mLabelDue && mShownInSize == glm::ivec2(label->GetWidth(), label->GetHeight())) return;
    mLabelDue = false;

    const bool holder = mValue.empty() && !mEditing;
    // One mask character for each code point, so that caret and selection indices hold for the
    // shown text as well.
    const std::u32string shown =
        inputType == InputType::Password ? std::u32string(mValue.size(), GetPasswordCharacter(*label)) : mValue;
    ScrollToCaret(shown);
    label->SetText(holder ? *mTextHolder : ToUtf8(std::u32string_view(shown).substr(mDrawStart)));
    if (activeTextColor) label->SetColor(holder ? mHolderColor : *activeTextColor);
    mShownInSize = {label->GetWidth(), label->GetHeight()};
    WrappedUIInput::SyncText(*this);
}

void UIInput::ScrollToCaret(std::u32string_view shown) {
    // Only a clamped label scrolls, and only during editing; otherwise the text starts at its
    // first character.
    if (!mEditing || label->GetOverflowMethod() != UILabel::Overflow::ClampContent) {
        mDrawStart = 0;
        return;
    }
    // The text decides between the label's two fonts, which differ in their widths.
    label->SetText(ToUtf8(shown.substr(std::min<size_t>(mDrawStart, shown.size()))));
    // Moves the start back to the caret or to fill free room, then forward until the caret fits.
    // With ten equal characters and room for four, a caret at 10 gives a start of 6; moving it to
    // 3 gives 3.
    mDrawStart = std::min({mDrawStart, mCaret, label->CalculateOffsetToFit(shown)});
    mDrawStart = std::max(mDrawStart, label->CalculateOffsetToFit(shown.substr(0, mCaret)));
}

void UIInput::UpdateMarks() {
    if (!label || label->GetGameObject().IsBeingDestroyed()) return;
    for (Handle<UIInputMarks>* marks : {&mCaretMark, &mHighlight}) {
        // The marks are first made when editing begins. Afterwards they are kept and updated even
        // when it ends, which is how the caret disappears.
        if (!*marks && !mEditing) return;
        if (!*marks) *marks = WexoTools::AddChildComp<UIInputMarks>(label->GetGameObject());
    }
    std::vector<Rect> caret;
    // Lit for the first half of each second since the last Select: at 1.2 s the remainder is 0.2
    // and it shows, at 0.7 s it does not.
    const bool lit = std::fmod(Time::GetRealTimeAsDouble() - mBlinkStart, 2 * kBlinkSeconds) < kBlinkSeconds;
    if (mEditing && lit) {
        const Rect place = label->GetCaretRect(mCaret - mDrawStart);
        caret.push_back({std::round(place.x - kCaretWidth / 2), place.y, kCaretWidth, place.height});
    }
    // Subtracting mDrawStart turns value indices into those of the shown text; begin falls below
    // zero when the selection starts to the left of it.
    const auto [begin, end] = std::minmax({mSelectionStart, mCaret});
    mCaretMark->Show(*label, caretColor, std::move(caret));
    mHighlight->Show(*label, selectionColor, label->GetSelectionRects(begin - mDrawStart, end - mDrawStart));
}

}  // namespace ferro
