#include "ui/toolkit/UILabel.h"

#include <unordered_set>

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Describe.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

struct Labels {
    std::unordered_set<UILabel*> mList;  ///< Those that are enabled.
    bool bindCallback = false;
};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

}  // namespace

FERRO_DESCRIBE(UILabel) {
    type.Field<&UILabel::mText>("text")
        .Field<&UILabel::mFontName>("fontName")
        .Field<&UILabel::useArtFont>("useArtFont")
        .Field<&UILabel::bUseBitmapFont>("useBitmapFont")
        .Field<&UILabel::mFontSize>("fontSize")
        .Field<&UILabel::mFontStyle>("fontStyle")
        .Field<&UILabel::mEncoding>("supportEncoding")
        .Field<&UILabel::mAlignment>("alignment")
        .Field<&UILabel::mOverflow>("overflowMethod")
        .Field<&UILabel::mSpacingX>("spacingX")
        .Field<&UILabel::mSpacingY>("spacingY")
        .Field<&UILabel::mMaxLineCount>("maxLineCount")
        .Field<&UILabel::keepCharactorLine>("keepCharactorLine")
        .Field<&UILabel::mApplyGradient>("applyGradient")
        .Field<&UILabel::mGradientTop>("gradientTop")
        .Field<&UILabel::mGradientBottom>("gradientBottom")
        .Field<&UILabel::mEffectStyle>("effectStyle")
        .Field<&UILabel::mEffectColor>("effectColor")
        .Field<&UILabel::mEffectDistance>("effectDistance")
        .Field<&UILabel::mEffectOutlineDilate>("effectOutlineDilate")
        .Field<&UILabel::mEffectUnderlayDilate>("effectUnderlayDilate")
        .Field<&UILabel::mMaterial>("material");
}

Handle<UILabel> UILabel::Create(Handle<GameObject> parent) {
    const Handle<UILabel> label = WexoTools::AddChildComp<UILabel>(parent);
    label->SetFontName(DefaultFontName());
    label->SetOverflowMethod(Overflow::ResizeFreely);
    label->ProcessText();
    return label;
}

Handle<UILabel> UILabel::Create(Handle<GameObject> parent, std::string text, int size) {
    return Create(parent, std::move(text), size, DefaultFontName());
}

Handle<UILabel> UILabel::Create(Handle<GameObject> parent, std::string text, int size, std::string fontName) {
    const Handle<UILabel> label = Take(parent, size, std::move(fontName));
    label->GetTransform().SetLocalScale(Vector3(1));
    label->SetText(std::move(text));
    label->SetDepth(WexoTools::CalculateNextDepth(parent));
    return label;
}

Handle<UILabel> UILabel::CreateSilence(Handle<GameObject> parent, std::string text, int size, std::string fontName) {
    const Handle<UILabel> label = Take(parent, size, std::move(fontName));
    label->SilenceSetText(std::move(text));
    return label;
}

Handle<UILabel> UILabel::Take(Handle<GameObject> parent, int size, std::string fontName) {
    Handle<UILabel> label = ResCommon::instance().getLabelFromPool();
    if (label) {
        WexoTools::Adopt(parent, label->GetGameObject());
        label->SetName("Label");
    } else {
        label = Create(parent);
    }
    label->SetFontName(std::move(fontName));
    label->mFontSize = std::clamp(size, 0, kLargestFontSize);
    label->MarkAsChanged();
    return label;
}

void UILabel::OnEnable() {
    if (!std::exchange(Immortal<Labels>().bindCallback, true)) Font::TextureRebuilt().SubscribeForever(&OnFontChanged);
    Immortal<Labels>().mList.insert(this);
    onDrawCallChanged = [this](Handle<UIDrawCall>) { UpdateDrawCallMaterial(); };
    Base::OnEnable();
    matDirty = true;
}

void UILabel::OnStart() {
    mFontSize = std::clamp(mFontSize, 0, kLargestFontSize);
    ResolveFonts();
    AutoChangeFont(true);
    ProcessText();
    Base::OnStart();
    if (std::exchange(dirty, false)) ResCommon::instance().pushLabelIntoCreateContentList(this);
}

void UILabel::OnUpdate() {
    // A platform font is drawn anew for the pixels that a unit has now.
    if (matDirty || mProcessedScreenHeight != Screen::GetHeight()) MarkAsChanged();
    matDirty = false;
    GetLayout();
}

void UILabel::OnDisable() {
    dirty = true;
    Immortal<Labels>().mList.erase(this);
    Base::OnDisable();
}

void UILabel::OnFontChanged(Font& font) {
    const ProfileSample sample(
        BLog::Format("UILabel.OnFontChanged, frame:{0}, font:{1}", Time::GetFrameCount(), font.GetName()));
    for (UILabel* label : Immortal<Labels>().mList) {
        if (!label->mTrueTypeFont || label->mTrueTypeFont->GetName() != font.GetName()) continue;
        // Asking keeps its characters from being dropped to make room for those of the others.
        label->MakePrinter(label->mFinalFontSize).RequestCharacters(label->mLayout);
        label->RefillThisFrame();
        label->CreatePanel();
    }
}

void UILabel::SetText(std::string text) {
    if (text == mText) return text.empty() ? MarkAsChanged() : void();
    mText = std::move(text);
    AutoChangeFont(false);
    matDirty = true;
    MarkAsChanged();
    ProcessText();
    if (autoResizeBoxCollider) ResizeCollider();
}

void UILabel::SetFontName(std::string name) {
    mFontName = std::move(name);
    ResolveFonts();
    AutoChangeFont(false);
}

void UILabel::SetUseBitmapFont(bool use) {
    bUseBitmapFont = use;
    SetFontName(mFontName);
}

void UILabel::ResolveFonts() {
    sdfFont = GetSDFFont(mFontName, useArtFont);
    typeFont = GetDynamicFont(mFontName);
    // An art font has no platform font beside it.
    PrintWithBitmapFont(sdfFont && (bUseBitmapFont || useArtFont));
}

void UILabel::PrintWithBitmapFont(bool bitmap) {
    const Handle<UIFont> bitmapFont = bitmap ? sdfFont : nullptr;
    const Ref<Font> trueTypeFont = bitmap ? nullptr : typeFont ? typeFont : GetDefaultFont();
    if (bitmapFont == mBitmapFont && trueTypeFont == mTrueTypeFont) return;
    mBitmapFont = bitmapFont;
    mTrueTypeFont = trueTypeFont;
    mEffectMaterial = nullptr;
    mSharesMaterial = false;
    MarkAsChanged();
    RebindPanel();
}

bool UILabel::AutoChangeFont(bool force) {
    if (useArtFont || !sdfFont || mText.empty()) return false;
    AutoChangeFontInfo now{mText, mFontSize, mFontName};
    if (!force && now == autoChangeFontInfo) return false;
    if (!mFontName.empty() && !Contains(mFontName, DefaultFontName()) && !Contains(mFontName, "Arial")) return false;

    autoChangeFontInfo = std::move(now);
    bUseBitmapFont = std::ranges::all_of(
        ToUtf32(mText), [&](char32_t character) { return character == U'\n' || sdfFont->HasCharacter(character); });
    PrintWithBitmapFont(bUseBitmapFont);
    MarkAsChanged();
    return true;
}

bool UILabel::GlyphAvailable(char32_t character) const {
    return mBitmapFont && mBitmapFont->HasCharacter(character);
}

void UILabel::SetFontSize(int size) {
    size = std::clamp(size, 0, kLargestFontSize);
    if (size == mFontSize) return;
    Change(mFontSize, size);
    AutoChangeFont(false);
}

void UILabel::SetOverflowMethod(Overflow method) {
    matDirty |= method != mOverflow;
    Change(mOverflow, method);
}

void UILabel::SetEffectStyle(Effect style) {
    if (style == Effect::Outline || style == Effect::Outline8) style = Effect::Outline16;
    if (style == mEffectStyle) return;
    Change(mEffectStyle, style);
    RebindPanel();
}

void UILabel::SetEffectColor(Color color) {
    matDirty |= color != mEffectColor;
    Change(mEffectColor, color);
}

void UILabel::SetEffectOutlineDilate(float width) {
    mEffectOutlineDilate = width;
    matDirty = true;
    if (mEffectStyle != Effect::None) MarkAsChanged();
}

void UILabel::SetEffectUnderlayDilate(float width) {
    mEffectUnderlayDilate = width;
    matDirty = true;
    if (mEffectStyle != Effect::None) MarkAsChanged();
}

void UILabel::SetUseShaderBold(bool use) {
    matDirty |= std::exchange(mUseShaderBold, use) != use;
}

void UILabel::SetBlink(bool on) {
    blink = on;
    RebindPanel();
}

void UILabel::CheckSDFMatStateDirty() {
    SetEffectStyle(mEffectStyle);
    matDirty = true;
}

}  // namespace ferro
