/*
 * Publishes logging, the shared settings and the cookie store to Lua. LuaBinder calls the first
 * two registrations with the root module open and the third inside "CookieManagerSpace". Each one
 * is a chain that starts from a Class object, which ties the C++ type to its script name, and adds
 * members one by one. The C++ member is checked at compile time, but its script name is free text.
 * Renaming a member in C++ can thus leave scripts untouched as long as the string stays, whereas
 * changing the string breaks each script that uses it.
 */
#include "script_api/core/CoreWraps.h"

#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/cookies/CookieManager.h"
#include "platform/binding/Class.h"

namespace ferro {

// LuaLog is the one function of BLog that this registration gives to scripts. Another one needs
// its own Function entry before New.
void BLogWrap::Register(LuaState& lua) {
    Class<BLog>(lua, "BLog").Function<&BLog::LuaLog>("LuaLog").New();
}

// Scripts tune the game through this class, so a field listed here can change at run time from
// outside C++. Code that reads such a field should not count on the value it had at start-up. A
// field that is not listed stays out of reach of this registration.
void CommonConstWrap::Register(LuaState& lua) {
    // Functions are added before New and variables after it, on what New returns, so a new entry
    // belongs in the matching part of the chain. Nearly all script names repeat the C++ name
    // letter for letter, including unusual spellings such as "SceneConfigMinCachecCnt", and
    // scripts must use them in that form. The last two entries differ: they go through WriteOnly
    // and carry the prefix "Lua". A script that assigns 0.5 to CommonConst.LuaUIWebpScale sets the
    // C++ field UIWebpScale, and there is no entry under the plain name "UIWebpScale".
    Class<CommonConst>(lua, "CommonConst")
        .Function<&CommonConst::SetDecodeTextureThreadCount>("SetDecodeTextureThreadCount")
        .Function<&CommonConst::initLayers>("initLayers")
        .New()
        .Variable<&CommonConst::TemplateFactoryCacheTime>("TemplateFactoryCacheTime")
        .Variable<&CommonConst::FactorySubTimeAfterChangeScene>("FactorySubTimeAfterChangeScene")
        .Variable<&CommonConst::ModelResSubTimeAfterChangeScene>("ModelResSubTimeAfterChangeScene")
        .Variable<&CommonConst::ModelResCacheTime>("ModelResCacheTime")
        .Variable<&CommonConst::ModelLeastResCacheTime>("ModelLeastResCacheTime")
        .Variable<&CommonConst::MainRoleResExtraCacheTime>("MainRoleResExtraCacheTime")
        .Variable<&CommonConst::PlayerResExtraCacheTime>("PlayerResExtraCacheTime")
        .Variable<&CommonConst::PetResExtraCacheTime>("PetResExtraCacheTime")
        .Variable<&CommonConst::MountResExtraCacheTime>("MountResExtraCacheTime")
        .Variable<&CommonConst::WingResExtraCacheTime>("WingResExtraCacheTime")
        .Variable<&CommonConst::ModelUseEmptyDummyGameObject>("ModelUseEmptyDummyGameObject")
        .Variable<&CommonConst::TemplateFactoryWarningCount>("TemplateFactoryWarningCount")
        .Variable<&CommonConst::SceneTileReleaseNumPerFrame>("SceneTileReleaseNumPerFrame")
        .Variable<&CommonConst::SceneTileResCacheTime>("SceneTileResCacheTime")
        .Variable<&CommonConst::SpineResCacheTime>("SpineResCacheTime")
        .Variable<&CommonConst::SceneTileResCacheTimeWhenCacheCntReachMax>("SceneTileResCacheTimeWhenCacheCntReachMax")
        .Variable<&CommonConst::SceneTileResCheckTime>("SceneTileResCheckTime")
        .Variable<&CommonConst::SceneTileResMaxCacheCnt>("SceneTileResMaxCacheCnt")
        .Variable<&CommonConst::SceneTileResMinCacheCnt>("SceneTileResMinCacheCnt")
        .Variable<&CommonConst::SceneConfigMinCachecCnt>("SceneConfigMinCachecCnt")
        .Variable<&CommonConst::SceneConfigCacheTime>("SceneConfigCacheTime")
        .Variable<&CommonConst::SceneConfigCheckTime>("SceneConfigCheckTime")
        .Variable<&CommonConst::OpenAnimationInstance>("OpenAnimationInstance")
        .Variable<&CommonConst::ShadowHeight>("ShadowHeight")
        .Variable<&CommonConst::TotalTime>("TotalTime")
        .Variable<&CommonConst::FlyWordTime>("FlyWordTime")
        .Variable<&CommonConst::TimerQuestTime>("TimerQuestTime")
        .Variable<&CommonConst::GameLoopTime>("GameLoopTime")
        .Variable<&CommonConst::BattleTime>("BattleTime")
        .Variable<&CommonConst::GameNetTime>("GameNetTime")
        .Variable<&CommonConst::EventSystemTime>("EventSystemTime")
        .Variable<&CommonConst::LoadingTime>("LoadingTime")
        .Variable<&CommonConst::ChatTime>("ChatTime")
        .Variable<&CommonConst::GCTime>("GCTime")
        .Variable<&CommonConst::OtherTime>("OtherTime")
        .Variable<&CommonConst::BatchCallBackCntEachFrame>("BatchCallBackCntEachFrame")
        .Variable<&CommonConst::MaxConcurrentWWWCnt>("MaxConcurrentWWWCnt")
        .Variable<&CommonConst::MaxHighPriConcurrentWWWCnt>("MaxHighPriConcurrentWWWCnt")
        .Variable<&CommonConst::MaxOneFrameCompleteWWWCount>("MaxOneFrameCompleteWWWCount")
        .Variable<&CommonConst::BundleDelayUnLoadFrame>("BundleDelayUnLoadFrame")
        .Variable<&CommonConst::AutoHandleUnLoadUnusedAssetTime>("AutoHandleUnLoadUnusedAssetTime")
        .Variable<&CommonConst::TextureDecodeInThreadSizeThreshold>("TextureDecodeInThreadSizeThreshold")
        .Variable<&CommonConst::MaxOneFrameDecodeTextureCount>("MaxOneFrameDecodeTextureCount")
        .Variable<&CommonConst::MaxGameObjectReleaseOneFrame>("MaxGameObjectReleaseOneFrame")
        .Variable<&CommonConst::FxWebpScale>("FxWebpScale")
        .Variable<&CommonConst::ModelWebpScale>("ModelWebpScale")
        .Variable<&CommonConst::EnableStatDebugInfo>("EnableStatDebugInfo")
        .Variable<&CommonConst::OpenFPSPanel>("OpenFPSPanel")
        .Variable<&CommonConst::UploadProfilerUrl>("UploadProfilerUrl")
        .Variable<&CommonConst::CollectLaunchRecordUrl>("CollectLaunchRecordUrl")
        .Variable<&CommonConst::OpenResLoadLog>("OpenResLoadLog")
        .Variable<&CommonConst::TotalResLoadSize>("TotalResLoadSize")
        .Variable<&CommonConst::BackGDownloadCntPerF>("BackGDownloadCntPerF")
        .Variable<&CommonConst::PrintWxMemory>("PrintWxMemory")
        .Variable<&CommonConst::HDRAvatarUseAntiAliasing>("HDRAvatarUseAntiAliasing")
        .Variable<&CommonConst::AvatarUseAntiAliasing>("AvatarUseAntiAliasing")
        .Variable<&CommonConst::Avatar3DCameraUse24Depth>("Avatar3DCameraUse24Depth")
        .Variable<&CommonConst::OpenAsyncLoadAnimation>("OpenAsyncLoadAnimation")
        .Variable<&CommonConst::UseDefaultBackgroundLoadingPriority>("UseDefaultBackgroundLoadingPriority")
        .Variable<&CommonConst::BackgroundLoadingPriority>("BackgroundLoadingPriority")
        .Variable<&CommonConst::HandleLowMemoryWarning>("HandleLowMemoryWarning")
        .Variable<&CommonConst::HandleLowMemoryWarningInterval>("HandleLowMemoryWarningInterval")
        .Variable<&CommonConst::CommonModelAnimationFadeTime>("CommonModelAnimationFadeTime")
        .Variable<&CommonConst::CommonCircleShadowOffsetY>("CommonCircleShadowOffsetY")
        .Variable<&CommonConst::OpenDebugModule>("OpenDebugModule")
        .Variable<&CommonConst::IsCheckProtocolAlign>("IsCheckProtocolAlign")
        .Variable<&CommonConst::LuaObjectStatistic>("LuaObjectStatistic")
        .Variable<&CommonConst::EngineVersion>("EngineVersion")
        .Variable<&CommonConst::Enable2DMapPathAnalysis>("Enable2DMapPathAnalysis")
        .Variable<&CommonConst::CloseModelOutLine>("CloseModelOutLine")
        .Variable<&CommonConst::IsIosShenhe>("IsIosShenhe")
        .WriteOnly<&CommonConst::UIWebpScale>("LuaUIWebpScale")
        .WriteOnly<&CommonConst::OpenScrollViewTextureAntiAliasing>("LuaOpenScrollViewTextureAntiAliasing");
}

// Runs inside the module "CookieManagerSpace", so the class does not appear among the names
// without a prefix, unlike the two classes above.
void CookieManagerWrap::Register(LuaState& lua) {
    // The chain ends in NewBy and not in New: creating a CookieManager from a script goes through
    // sharedCookieManager, the same function that is also published by name. Both ways therefore
    // lead to one C++ entry point. Replacing NewBy with New would take script construction past
    // that function.
    Class<CookieManager>(lua, "CookieManager")
        .Function<&CookieManager::sharedCookieManager>("sharedCookieManager")
        .Function<&CookieManager::CreateCookie>("CreateCookie")
        .Function<&CookieManager::WriteSingleCookie>("WriteSingleCookie")
        .Function<&CookieManager::GetCookiePath>("GetCookiePath")
        .NewBy<&CookieManager::sharedCookieManager>();
}

}  // namespace ferro
