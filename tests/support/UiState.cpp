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
void KeepLocator() {
    ResCommon& locator = ResCommon::instance();
    KeptValues::Keep(
        "the locator's hooks", locator.getbundleInShippedAsset, locator.getFilePathWithVersion, locator.delayToUnload,
        locator.findShader, locator.loadTextureFromBytes, locator.loadTextureFromBundle,
        locator.asyncLoadTextureFromBytes, locator.pushSpriteIntoCreateContentList,
        locator.pushTextureIntoCreateContentList, locator.pushLabelIntoCreateContentList, locator.getAtlas,
        locator.getAtlases, locator.getsprite, locator.getIcon, locator.getDynamic, locator.checkDecodingAtlas,
        locator.checkWindowOpen, locator.getSpriteFromPool, locator.getButtonFromPool, locator.getLabelFromPool,
        locator.getUITexturePool, locator.callPlatformFunc, locator.getResPlatform, locator.isWx, locator.showKeyboard,
        locator.hideKeyboard, locator.isDouYin, locator.showDouYinKeyboard, locator.hideDouYinKeyboard);
}

template <class... Elements>
void KeepBufferPools() {
    (KeptValues::Keep("BetterList::UsePool", BetterList<Elements>::UsePool), ...);
    (KeptValues::Keep("BetterList::timeOut", BetterList<Elements>::timeOut), ...);
    ProcessState::AfterEachTest("idle list buffers", [] {
        (ProcessState::Renew<std::shared_ptr<typename BetterList<Elements>::Idle>>(), ...);
    });
}

void KeepToolkit() {
    constexpr const char* kName = "the toolkit's settings";
    KeptValues::Keep(
        kName, UIHelper::openWindowSyn, UIHelper::UIUseAsynDecode, UIHelper::OpenDynamicIcon,
        UIHelper::OnlyUseDynamicFont, UIHelper::openInterceptChar, UIHelper::betterListTrimNeverDown,
        UIHelper::IsWebglRuntime, UIHelper::GameRunning, UIHelper::IsHorizontal, UIHelper::is_open_hook,
        UIHelper::openReportStatics, UIHelper::openUIProfiler, UIHelper::openDetailProfiler, UIHelper::uiCamera,
        UIHelper::doLuaString, UIHelper::callLuaFunction, UIHelper::getTransparentVersion, UIHelper::findShader,
        UIHelper::getDefaultIconTexture, UIHelper::getDefaultAtlasTexture, UILabel::autoUseBitmapMaxFontSize,
        UILabel::MinEffectOutlineDilate, UILabelSDFExt::baselineCorrection, UILabelSDFExt::advanceCorrection,
        UILabelSDFExt::sdfSpaceMultiplier, UILabelSDFExt::effect_advance, WexoText::boldUseShader,
        WexoText::outlineUseShader, WexoText::standardChar, WexoText::standardString, UIDrawCall::useConstBounds,
        UIDrawCall::addSceneHudRender, UIPanel::EnableStaticBatch, UIPanel::selfLateUpdate, UIPanel::processResRequest,
        UIPanel::profilerUpdate, UIRect::autoClearAnchor, UIWidget::sizeofThreeDElement,
        UISprite::ReduceAtlasCountHandler, UITexture::reduceResRefDelegate, UIScrollViewSystem::ScreenSizeDirty,
        UICamera::currentTouch);
    KeptValues::Keep(kName, UIResourceManager::mRealSynchronization, UIResourceManager::MinResCacheTime,
                     UIResourceManager::MaxResCacheTime, UIResourceManager::IconCacheTime,
                     UIResourceManager::DynamicCacheTime, UIResourceManager::AtlasRemoveRepeatrate);
    KeepBufferPools<Vector3, Vector2, Color32, int>();
}

}  // namespace

void AddUiSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Ui);
        AddCoreSteps();
        AddShellSteps();
        KeepLocator();
        KeepToolkit();
        // Fonts are kept for the life of the process, and a test's fonts come from its own package.
        // The built-in fonts grow their textures with what a test writes, so the store lets them go with the UI's own,
        // and the next test reads them anew once the scene is gone.
        ProcessState::AfterEachTest("fonts", [] {
            ProcessState::Renew<std::shared_ptr<UILabel::Kept>>();
            Resources::UnloadUnusedAssets();
        });
        // The clock starts again at frame 0 after each test, so a pass that a frame has had must not hold back the
        // next test's frame of the same number; and no finger of the last test is held.
        ProcessState::RenewAfterEachTest<std::shared_ptr<UICamera::Kept>>("pointers");
        {
            // Once the scene has gone, so that no tween is left out of the list.
            const ProcessState::InLayer last(ProcessState::Layer::Last);
            ProcessState::RenewAfterEachTest<std::shared_ptr<UITweener::Kept>>("tween pass");
        }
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
