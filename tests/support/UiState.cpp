#include "support/UiState.h"

#include "assets/ResCommon.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/GameObject.h"
#include "support/CoreState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"
#include "support/ShellState.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/BetterList.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UILabelSDFExt.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRect.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/WexoText.h"
#include "ui/tween/UITweener.h"

namespace ferro::test {
namespace {

// The locator cannot be assigned as a whole (it refers to settings kept elsewhere), so its hooks go back one by one.
// clang-format off
#define FERRO_LOCATOR_HOOKS(X)          \
    X(getbundleInShippedAsset)          \
    X(getFilePathWithVersion)           \
    X(delayToUnload)                    \
    X(findShader)                       \
    X(loadTextureFromBytes)             \
    X(loadTextureFromBundle)            \
    X(asyncLoadTextureFromBytes)        \
    X(pushSpriteIntoCreateContentList)  \
    X(pushTextureIntoCreateContentList) \
    X(pushLabelIntoCreateContentList)   \
    X(getAtlas)                         \
    X(getAtlases)                       \
    X(getsprite)                        \
    X(getIcon)                          \
    X(getDynamic)                       \
    X(checkDecodingAtlas)               \
    X(checkWindowOpen)                  \
    X(getSpriteFromPool)                \
    X(getButtonFromPool)                \
    X(getLabelFromPool)                 \
    X(getUITexturePool)                 \
    X(callPlatformFunc)                 \
    X(getResPlatform)                   \
    X(isWx)                             \
    X(showKeyboard)                     \
    X(hideKeyboard)                     \
    X(isDouYin)                         \
    X(showDouYinKeyboard)               \
    X(hideDouYinKeyboard)
// clang-format on

void KeepLocator() {
    ResCommon& locator = ResCommon::instance();
#define FERRO_KEEP_HOOK(hook) KeptValues::Keep("locator hook " #hook, locator.hook);
    FERRO_LOCATOR_HOOKS(FERRO_KEEP_HOOK)
#undef FERRO_KEEP_HOOK
}

template <class... Elements>
void KeepBufferPools() {
    (KeptValues::Keep("BetterList::UsePool", BetterList<Elements>::UsePool), ...);
    (KeptValues::Keep("BetterList::timeOut", BetterList<Elements>::timeOut), ...);
    ProcessState::AfterEachTest("idle list buffers", [] { (BetterList<Elements>::ClearPool(), ...); });
}

void KeepToolkit() {
    KeptValues::Keep("UIHelper::openWindowSyn", UIHelper::openWindowSyn);
    KeptValues::Keep("UIHelper::UIUseAsynDecode", UIHelper::UIUseAsynDecode);
    KeptValues::Keep("UIHelper::OpenDynamicIcon", UIHelper::OpenDynamicIcon);
    KeptValues::Keep("UIHelper::OnlyUseDynamicFont", UIHelper::OnlyUseDynamicFont);
    KeptValues::Keep("UIHelper::openInterceptChar", UIHelper::openInterceptChar);
    KeptValues::Keep("UIHelper::betterListTrimNeverDown", UIHelper::betterListTrimNeverDown);
    KeptValues::Keep("UIHelper::IsWebglRuntime", UIHelper::IsWebglRuntime);
    KeptValues::Keep("UIHelper::GameRunning", UIHelper::GameRunning);
    KeptValues::Keep("UIHelper::IsHorizontal", UIHelper::IsHorizontal);
    KeptValues::Keep("UIHelper::is_open_hook", UIHelper::is_open_hook);
    KeptValues::Keep("UIHelper::openReportStatics", UIHelper::openReportStatics);
    KeptValues::Keep("UIHelper::openUIProfiler", UIHelper::openUIProfiler);
    KeptValues::Keep("UIHelper::openDetailProfiler", UIHelper::openDetailProfiler);
    KeptValues::Keep("UIHelper::uiCamera", UIHelper::uiCamera);
    KeptValues::Keep("UIHelper::doLuaString", UIHelper::doLuaString);
    KeptValues::Keep("UIHelper::callLuaFunction", UIHelper::callLuaFunction);
    KeptValues::Keep("UIHelper::getTransparentVersion", UIHelper::getTransparentVersion);
    KeptValues::Keep("UIHelper::findShader", UIHelper::findShader);
    KeptValues::Keep("UIHelper::getDefaultIconTexture", UIHelper::getDefaultIconTexture);
    KeptValues::Keep("UIHelper::getDefaultAtlasTexture", UIHelper::getDefaultAtlasTexture);

    KeptValues::Keep("UILabel::autoUseBitmapMaxFontSize", UILabel::autoUseBitmapMaxFontSize);
    KeptValues::Keep("UILabel::MinEffectOutlineDilate", UILabel::MinEffectOutlineDilate);
    KeptValues::Keep("UILabelSDFExt::baselineCorrection", UILabelSDFExt::baselineCorrection);
    KeptValues::Keep("UILabelSDFExt::advanceCorrection", UILabelSDFExt::advanceCorrection);
    KeptValues::Keep("UILabelSDFExt::sdfSpaceMultiplier", UILabelSDFExt::sdfSpaceMultiplier);
    KeptValues::Keep("UILabelSDFExt::effect_advance", UILabelSDFExt::effect_advance);
    KeptValues::Keep("WexoText::boldUseShader", WexoText::boldUseShader);
    KeptValues::Keep("WexoText::outlineUseShader", WexoText::outlineUseShader);
    KeptValues::Keep("WexoText::standardChar", WexoText::standardChar);
    KeptValues::Keep("WexoText::standardString", WexoText::standardString);
    KeptValues::Keep("UIDrawCall::useConstBounds", UIDrawCall::useConstBounds);
    KeptValues::Keep("UIDrawCall::addSceneHudRender", UIDrawCall::addSceneHudRender);
    KeptValues::Keep("UIPanel::EnableStaticBatch", UIPanel::EnableStaticBatch);
    KeptValues::Keep("UIPanel::selfLateUpdate", UIPanel::selfLateUpdate);
    KeptValues::Keep("UIPanel::processResRequest", UIPanel::processResRequest);
    KeptValues::Keep("UIPanel::profilerUpdate", UIPanel::profilerUpdate);
    KeptValues::Keep("UIRect::autoClearAnchor", UIRect::autoClearAnchor);
    KeptValues::Keep("UIWidget::sizeofThreeDElement", UIWidget::sizeofThreeDElement);
    KeptValues::Keep("UISprite::ReduceAtlasCountHandler", UISprite::ReduceAtlasCountHandler);
    KeptValues::Keep("UITexture::reduceResRefDelegate", UITexture::reduceResRefDelegate);
    KeptValues::Keep("UIScrollViewSystem::ScreenSizeDirty", UIScrollViewSystem::ScreenSizeDirty);
    KeepBufferPools<Vector3, Vector2, Color32, int>();

    KeptValues::Keep("UIResourceManager::mRealSynchronization", UIResourceManager::mRealSynchronization);
    KeptValues::Keep("UIResourceManager::MinResCacheTime", UIResourceManager::MinResCacheTime);
    KeptValues::Keep("UIResourceManager::MaxResCacheTime", UIResourceManager::MaxResCacheTime);
    KeptValues::Keep("UIResourceManager::IconCacheTime", UIResourceManager::IconCacheTime);
    KeptValues::Keep("UIResourceManager::DynamicCacheTime", UIResourceManager::DynamicCacheTime);
    KeptValues::Keep("UIResourceManager::AtlasRemoveRepeatrate", UIResourceManager::AtlasRemoveRepeatrate);
}

}  // namespace

void AddUiSteps() {
    static const bool added = [] {
        AddCoreSteps();
        AddShellSteps();
        KeepLocator();
        KeepToolkit();
        // Fonts are kept for the life of the process, and a test's fonts come from its own package.
        // The built-in fonts grow their textures with what a test writes, so the store lets them go with the UI's own,
        // and the next test reads them anew once the scene is gone.
        ProcessState::AfterEachTest("fonts", [] {
            UILabel::ForgetFonts();
            Resources::UnloadUnusedAssets();
        });
        // The clock starts again at frame 0 after each test, so a pass that a frame has had must not hold back the
        // next test's frame of the same number; and no finger of the last test is held.
        ProcessState::AfterEachTest("tween pass", UITweener::ForgetLastPass);
        ProcessState::AfterEachTest("pointers", UICamera::ForgetPointers);
        // The managers live on objects kept across scenes, and are made again on next use, as after a script destroyed
        // them.
        ProcessState::AfterEachTest("UI managers", [] {
            for (const char* name : {"UI_Resource", "UI Root", "Layout Template"}) {
                while (const Handle<GameObject> object = GameObject::Find(name)) DestroyImmediate(*object);
            }
        });
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
