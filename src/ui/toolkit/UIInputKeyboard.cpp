// The input's dealings with the keyboards.

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "shell/device/BAndroidKeyboard.h"
#include "ui/toolkit/UIInput.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoMath.h"
#include "ui/tween/TransformTweens.h"

namespace ferro {
namespace {

constexpr int kReportsHeight = 1;
constexpr float kSlideSeconds = 0.2f;
constexpr float kGapAboveKeyboard = 20;
/// Some keyboards are empty for so many frames between two characters.
constexpr int kFlickerFrames = 2;

}  // namespace

bool UIInput::HostHasKeyboard() {
    return ResCommon::instance().isWx || ResCommon::instance().isDouYin;
}

void UIInput::OpenHostKeyboard() {
    const ResCommon& host = ResCommon::instance();
    const ResCommon::KeyboardOpener show = host.isWx ? host.showKeyboard : host.showDouYinKeyboard;
    if (!HostHasKeyboard() || !show) return;
    show(GetValue(), [self = Handle<UIInput>(this)](const std::string& text) {
        if (self) self->SetValue(text);
        if (self) self->Submit();
    });
}

void UIInput::OpenKeyboard() {
    BLog::Log("open android keyboard type={0}", akeyboardtype);
    mKeyboard = &BAndroidKeyboard::Open(GetValue(), 0, false, false, inputType == InputType::Password, false, "",
                                        akeyboardtype);
    mKeyboardText = mValue;
    if (akeyboardtype != kReportsHeight) return;
    akeyboardheight = Screen::GetHeight() / 2;
    OnKeyboardChangeHeight(std::to_string(akeyboardheight));
}

void UIInput::CloseKeyboards() {
    if (mKeyboard) std::exchange(mKeyboard, nullptr)->SetActive(false);
    const ResCommon& host = ResCommon::instance();
    const voidDelegate hide = host.isWx ? host.hideKeyboard : host.hideDouYinKeyboard;
    if (HostHasKeyboard() && hide) hide();
}

void UIInput::UpdateKeyboard() {
    if (HostHasKeyboard()) return;
    if (!mKeyboard) return OpenKeyboard();
    TakeKeyboardText();
    if (!mKeyboard) return;

    if (mKeyboard->active()) {
        const int height = mKeyboard->akeyboardheight();
        if (akeyboardtype != kReportsHeight || height < 1 || std::exchange(akeyboardheight, height) == height) return;
        BLog::Log("android keyboard height={0}", height);
        return OnKeyboardChangeHeight(std::to_string(height));
    }
    const bool confirmed = mKeyboard->done() && !mKeyboard->wasCanceled();
    if (keyBoardShow) {
        BLog::Log("android keyboard Hide by update::");
        KeyboardWillHide();
    }
    SetSelected(false);
    if (confirmed) Submit();
}

// The keyboard knows no caret: it edits the end of its text. What it did there is done here at the caret.
void UIInput::TakeKeyboardText() {
    const std::u32string text = ToUtf32(mKeyboard->text());
    const int frame = Time::GetFrameCount();
    const bool justHadText = emptyStringFrameCount >= 0 && frame - emptyStringFrameCount <= kFlickerFrames;
    if (text.empty() && justHadText && mKeyboard->active() && !mKeyboard->done()) return;
    emptyStringFrameCount = frame;
    if (text == mKeyboardText) return;

    const auto kept = std::ranges::mismatch(text, mKeyboardText).in1 - text.begin();
    const int erased = static_cast<int>(std::ssize(mKeyboardText) - kept);
    if (mKeyboard->wasCanceled() || (kept == 0 && erased > 1)) return Replace(0, static_cast<int>(mValue.size()), text);
    const auto [begin, end] = std::minmax({mSelectionStart, mCaret});
    const int erasedBefore = begin == end ? erased : std::max(erased - 1, 0);
    Replace(std::max(begin - erasedBefore, 0), end, std::u32string_view(text).substr(kept));
}

void UIInput::SyncKeyboard() {
    mKeyboardText = mValue;
    if (mKeyboard) mKeyboard->SetText(GetValue());
}

void UIInput::OnKeyboardChangeHeight(std::string_view height) {
    if (!selection) return;
    BLog::Log("OnKeyboardChangeHeight  receiver:{0}", selection->GetName());
    const std::optional<double> pixels = ParseDouble(height);
    if (!pixels) return BLog::LogError("The keyboard's height \"{0}\" is no number", height);
    selection->OnChangeHeight(static_cast<float>(*pixels));
}

void UIInput::OnKeyboardHide() {
    const Handle<UIInput> input = selection;
    if (input) input->KeyboardWillHide();
    if (input) input->UpdateLabel();
}

void UIInput::OnChangeHeight(float height) {
    const Handle<UIRoot> root = label ? label->GetRoot() : nullptr;
    if (!root || !mIOSMoveObj || !mIOSMoveObj->GetTransform().GetParent()) {
        return BLog::Log("lbRoot == null || mIOSMoveObj == null || mIOSMoveObj.transform.parent == null  return");
    }
    const Handle<UIPanel> panel = root->GetComponent<UIPanel>();
    if (!panel) return BLog::Log("lbRoot.GetComponent<UIPanel> () == null  return");

    const Corners corners = panel->GetLocalCorners();
    const float rootHeight = corners[1].y - corners[0].y;
    const int screenHeight = BAndroidKeyboard::ScreenHeight >= 1 ? BAndroidKeyboard::ScreenHeight : Screen::GetHeight();
    const float covered = rootHeight * height / screenHeight;
    BLog::Log("keyboard move msg:h={0} rootHeight= {1}, Screen.height = {2}, Screen.width = {3}", covered, rootHeight,
              Screen::GetHeight(), Screen::GetWidth());

    const Matrix4x4 toRoot = WexoMath::GetRelativeMatrix(&label->GetTransform(), &root->GetTransform());
    const float labelBottom = MultiplyPointAffine(toRoot, label->GetLocalCorners()[0]).y;
    const Vector3 now = mIOSMoveObj->GetTransform().GetLocalPosition();
    if (!std::exchange(keyBoardShow, true)) {
        // After another input of the same object, that may still be on its way back.
        const bool shared = lastSelected && lastSelected->mIOSMoveObj == mIOSMoveObj;
        cacheIOSMoveObjPos = shared ? lastSelected->cacheIOSMoveObjPos.value_or(now) : now;
    }
    const float keyboardTop = covered - rootHeight / 2;
    BLog::Log("keyboard move msg:{0} {1} {2} {3} {4}", now.x, now.y, keyboardTop, labelBottom, now.z);
    const Vector3 clear = now + kUp * (keyboardTop - labelBottom + kGapAboveKeyboard);
    TweenPosition::Begin(mIOSMoveObj, kSlideSeconds, clear)->onfinishedDelegate = [self = Handle<UIInput>(this)] {
        if (!self || !self->mKeyboard) return;
        const Vector2 position = self->GetInputPos();
        self->mKeyboard->SetPosition(position.x, position.y);
    };
}

Vector2 UIInput::GetInputPos() const {
    const Handle<Camera> camera = label ? label->GetAnchorCamera() : nullptr;
    if (!camera) return {0, 0};
    const Corners corners = label->GetLocalCorners();
    Vector3 point = (corners[0] + corners[2]) / 2.f;
    if (editBoxAlign == EditboxAlign::TOP) point.y = corners[2].y - label->GetFontSize() / 2.f;
    if (editBoxAlign == EditboxAlign::BOTTOM) point.y = corners[0].y + label->GetFontSize() / 2.f;
    BKeyboard::SetUIScreenSize();
    return camera->WorldToScreenPoint(label->GetTransform().TransformPoint(point));
}

void UIInput::KeyboardWillHide() {
    if (akeyboardtype == 0) return;
    if (std::exchange(keyBoardShow, false) && mIOSMoveObj && !mIOSMoveObj->IsBeingDestroyed()) {
        const Vector3 rest = *cacheIOSMoveObjPos;
        BLog::Log("KeyboardWillHideFun  pos:{0}", fmt::format("({:.1f}, {:.1f}, {:.1f})", rest.x, rest.y, rest.z));
        TweenPosition::Begin(mIOSMoveObj, kSlideSeconds, rest);
    }
    SetSelected(false);
}

}  // namespace ferro
