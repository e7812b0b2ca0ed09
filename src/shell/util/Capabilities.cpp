/*
 * Answers whether this build has a named feature by searching a fixed list of names. The names are
 * plain strings that nothing ties to the code they speak for: listing one makes the answer true
 * whatever that code does, and a feature left out of the list counts as absent. Dots, spaces and
 * an ending such as "@6" are part of a name and have no meaning of their own. An entry must
 * therefore stay spelled just as the scripts ask for it, odd spellings included, since a corrected
 * one would no longer be found.
 */
#include "shell/util/ScriptHelpers.h"

namespace ferro {
namespace {

// Scripts outlive builds, so they ask for a feature by name before they use it. New names go at the end.
// clang-format off
constexpr std::string_view methodList[] = {
    "test", "SetRainArg", "SetSnowArg", "ScreenDistortionEffect2_p9", "ButtonPlayDefaultSound", "GetSpritesInAtlas",
    "SetScreenResolution", "BlurScreenPercent", "SetLight", "Scene3dPackPrefabs", "ScrollViewUpdate1",
    "ScreenEffectNew", "UITextureUpdate", "ReadFileByWWWCallback", "TerrainCheckType", "IsFullPackage", "CanCacheSound",
    "WeatherRegisterSoundFunc1", "Fix3WLoadShaderBug", "OpenWebview", "CreatePlaneShadow",
    "SetDecodeTextureThreadCount", "FastBloom", "AvatarUseWorldPosForFallOff", "StartDownLoadPngFile",
    "FadeMotionBlurEffect", "ScreenWaveEffect", "SetIconLossless", "ModelOpenAsyncLoadAnimation", "AddPriorResInfo",
    "FixedGetTransparentVersion", "UseArtFont", "Play3DSoundWithInterval", "ShowMapInfo", "RemainFilesInOrder",
    "SetSceneComponentVisible", "Morvane.TransitionWindFX@6", "UIScrollViewSystem.ForceToStop",
    "CommonConst.SceneTileResCacheTimeWhenCacheCntReachMax", "CommonConst.SceneTileReleaseNumPerFrame",
    "CheckSupportStencil", "Iflytek.SetVoiceUseOpencoreCodec", "GrepSceneWithoutBlur", "PreloadModelAnimations",
    "AddMustPreLoadAnims", "SetCastRecevieShadow", "isSkipStaticBatchCombine", "CustomCameraPlaneShadow",
    "PreLoadMainRoleFxTemplate", "CinemaDirectorMgr.InitCamsEffectDelegateAfterLoaded",
    "UIScrollViewSystem.cameraOrthographicSize", "CommonConst.AvatarUseAntiAliasing",
    "FxManager.GetAllDepenciesByPrefabName", "OpenWindowASyn", "FixUIEffectActiveBug", "Avatar3DCameraUse24Depth",
    "CommonModelAnimationFadeTime", "HandleLowMemoryWarning", "GetScreenSize", "GetSDCardAvailaleSize",
    "HasCompleteDynamic", "EngineVersion", "BReflection", "HandleLowMemoryWarningInterval",
    "ScrollViewOpenBorderTransparent", "UICamera.Filter", "HDRHelperPostExposure", "Enable2DMapPathAnalysis",
    "OpenScrollViewTextureAntiAliasing", "SpineLoader.LoadManifest", "OpenModelOutLine", "NetManager.ConnectAsynOld",
    "Remote Debug", "Spine.SpineShader", "GetBatteryLevel", "GetIsBangScreen", "ShowRestartPanel", "HideAllAttachedFx",
    "MinEffectOutlineDilate", "CloseModelOutLine", "OpenOutLinePass", "OpenBloom", "GetWxDeviceMemory",
    "SetResCacheTime", "PrintWxMemory", "GetVelaHeapSize", "GetVelaUsedSize", "MaxHighPriConcurrentWWWCnt",
    "BeginWxResPreload", "PostUploadLogcat", "fixedDeltaTime", "GrepSceneAndUIWithoutBlur", "needPreLoadCell",
    "ScrollDistance", "ChangeMaterialVector", "SetGCWeightThreshold", "WexoText.outlineUseShader",
    "WexoText.boldUseShader", "UIScrollView.DragEffect", "Transform.SetParent", "CallCloseWindowInLua",
    "UIDepthHelper.SupportEffectPanelClip", "BeginWxResPreload2", "UIGrid.OnRepositionEvent",
    "UIScrollView.ResetPosition", "NeedCheckSdkComplete", "StatHelper.ProfileRTFBeginSample",
    "StatHelper.ProfileRTFEndSample", "WXHelper.SetOnAddToFavoritesCallback", "WXHelper.CancelAddToFavoritesCallback",
    "WXHelper.GetEnterOptionsSync", "ApkVideoPlayer",
};
// clang-format on

}  // namespace

// Compares whole names, case included, so "OpenBloom" is found while "openbloom", "Bloom" and an
// empty name are not. "HandleLowMemoryWarning" and "HandleLowMemoryWarningInterval" are separate
// entries, and neither stands for the other. The place in the list has no effect on the answer.
// The script engine is not consulted here; whether a script function exists is for IsFunctionExist
// to say.
bool ScriptHelpers::IsFunExist(std::string_view funName) {
    return std::ranges::find(methodList, funName) != std::end(methodList);
}

}  // namespace ferro
