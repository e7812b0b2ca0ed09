/*
 * Publishes Util and CameraExtensions to Lua scripts. Each Register opens a Class binding on the
 * given LuaState and adds entries to it in one chained expression, pairing a C++ pointer with the
 * string that scripts use for it. Most entries point straight at the class's own members.
 * MD5Buffer and MD5BufferInThread go through small adapters in the anonymous namespace instead,
 * because scripts receive more values from them than the C++ functions return. The adapters keep
 * no state of their own between calls.
 */
#include "platform/binding/Class.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Texture2D.h"
#include "script_api/shell/ShellWraps.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/widgets/UIButton.h"
#include "world/Util.h"

namespace ferro {
namespace {

// Scripts get these two functions' arguments back behind the digest.
std::tuple<std::string, ByteView> MD5Buffer(ByteView buffer) {
    // Util::MD5Buffer supplies the first tuple element, and the view that came in is handed back
    // as the second. Binding Util::MD5Buffer directly would give scripts the digest alone, so one
    // that reads two results would miss the second.
    return {Util::MD5Buffer(buffer), buffer};
}

// Returns three values in the fixed order digest, buffer, md5File. Scripts tell results apart by
// position, so the order is part of the script interface: one that reads just two results gets the
// digest and the buffer but not md5File.
std::tuple<std::string, ByteView, std::string> MD5BufferInThread(ByteView buffer, std::string md5File) {
    // Whatever the name suggests about threads, the digest is the return value of this call, so it
    // is complete once the call returns. There is no callback or future to wait for before the
    // tuple is built.
    const std::string digest = Util::MD5BufferInThread(buffer, md5File);
    // md5File was passed above as a named variable and not moved from, so it can still be used for
    // the third element.
    return {digest, buffer, md5File};
}

}  // namespace

// Both functions are bound by their bare address, which works while each name stands for a single
// function. Adding an overload of either one would make the address ambiguous here, and the entry
// would then need a cast or an adapter to choose one.
void CameraExtensionsWrap::Register(LuaState& lua) {
    // StaticLibrary stands where other bindings name a base class, and the chain has no New, so no
    // constructor is registered: scripts use CameraExtensions as a set of functions.
    Class<CameraExtensions, StaticLibrary>(lua, "CameraExtensions")
        .Function<&CameraExtensions::WorldToScreenPoint>("WorldToScreenPoint")
        .Function<&CameraExtensions::ViewportToWorldPoint>("ViewportToWorldPoint");
}

// The strings are the contract with scripts. Renaming a C++ member does not affect them as long as
// its string stays, whereas changing a string, even just its capitals or an unusual spelling such
// as "DelayUnloadFrameConnt", removes the name they look up. Nothing is picked up from Util
// automatically, so a new member reaches scripts after an entry is added by hand.
void UtilWrap::Register(LuaState& lua) {
    // The unqualified MD5Buffer and MD5BufferInThread below name the adapters above; with Util::
    // in front, the class's own versions would be bound. Members added with Variable can be
    // written as well as read, so C++ code should not count on m_data_path or isConfuse keeping
    // its initial value once scripts run. IsFullPackage is ReadOnly, so scripts can read it but
    // not assign it.
    Class<Util>(lua, "Util")
        .Function<&Util::GetWebResRootUrl>("GetWebResRootUrl")
        .Function<&Util::GetWebResNoCDNUrl>("GetWebResNoCDNUrl")
        .Function<&Util::Md5file>("Md5file")
        .Function<&MD5Buffer>("MD5Buffer")
        .Function<&MD5BufferInThread>("MD5BufferInThread")
        .Function<&Util::MD5Stream>("MD5Stream")
        .Function<&Util::LuaPath>("LuaPath")
        .Function<&Util::GetWritablePath>("GetWritablePath")
        .Function<&Util::GetReadOnlyPath>("GetReadOnlyPath")
        .Function<&Util::GetReadOnlyPathForLoadFromFile>("GetReadOnlyPathForLoadFromFile")
        .Function<&Util::GetLocalIp>("GetLocalIp")
        .Function<&Util::GetReadablePath>("GetReadablePath")
        .Function<&Util::GetReadablePathForLoadFromFile>("GetReadablePathForLoadFromFile")
        .Function<&Util::GetReadOnlyConfuseJsonPath>("GetReadOnlyConfuseJsonPath")
        .Function<&Util::GetDownWritablePath>("GetDownWritablePath")
        .Function<&Util::GetDownReadOnlyPath>("GetDownReadOnlyPath")
        .Function<&Util::GetDownStreamPath>("GetDownStreamPath")
        .Function<&Util::GetCachePath>("GetCachePath")
        .Function<&Util::GetHTTPDownloadPath>("GetHTTPDownloadPath")
        .Function<&Util::GetPlatForm>("GetPlatForm")
        .Function<&Util::GetResPlatform>("GetResPlatform")
        .Function<&Util::GetHardWareOSType>("GetHardWareOSType")
        .Function<&Util::GetWXPlatform>("GetWXPlatform")
        .Function<&Util::IsCustomMiniGameVersion>("IsCustomMiniGameVersion")
        .Function<&Util::GetAssetPath>("GetAssetPath")
        .Function<&Util::GetDeviceScreenSize>("GetDeviceScreenSize")
        .Function<&Util::NormalizePath>("NormalizePath")
        .Function<&Util::StripFirstSplash>("StripFirstSplash")
        .Function<&Util::GetLastWorldPosition>("GetLastWorldPosition")
        .Function<&Util::ClearUrlCache>("ClearUrlCache")
        .Function<&Util::StackTrace>("StackTrace")
        .Function<&Util::Iflog>("Iflog")
        .Function<&Util::GetPlatformBundleTexture>("GetPlatformBundleTexture")
        .Function<&Util::SetUICameraDebug>("SetUICameraDebug")
        .Function<&Util::SetObjectAndChildrenLayer>("SetObjectAndChildrenLayer")
        .Function<&Util::GetChild>("GetChild")
        .Function<&Util::GetLastTouchPosition>("GetLastTouchPosition")
        .Function<&Util::GetChildUILabel>("GetChildUILabel")
        .Function<&Util::GetChildUIButton>("GetChildUIButton")
        .Function<&Util::GetChildUISprite>("GetChildUISprite")
        .Function<&Util::AddSlicedSpriteComponent>("AddSlicedSpriteComponent")
        .Function<&Util::GetControl>("GetControl")
        .Function<&Util::LoadVideo>("LoadVideo")
        .Function<&Util::IsWX>("IsWX")
        .Function<&Util::IsDY>("IsDY")
        .Function<&Util::GetStackTraceModelName>("GetStackTraceModelName")
        .Function<&Util::GetMemoryVail>("GetMemoryVail")
        .Function<&Util::Upgrade>("Upgrade")
        .Function<&Util::IsFunExist>("IsFunExist")
        .Function<&Util::IsFunctionExist>("IsFunctionExist")
        .Function<&Util::IsMemExist>("IsMemExist")
        .Function<&Util::DoLuaString>("DoLuaString")
        .Function<&Util::ClearLuaPak>("ClearLuaPak")
        .Function<&Util::ObjectIsExisted>("ObjectIsExisted")
        .Function<&Util::DoGCCollect>("DoGCCollect")
        .Function<&Util::SetScreenResolution>("SetScreenResolution")
        .Function<&Util::SetCanvasSize>("SetCanvasSize")
        .Function<&Util::GetLuaObjectCount>("GetLuaObjectCount")
        .Function<&Util::GetLuaNullObjectCount>("GetLuaNullObjectCount")
        .Function<&Util::PrintLuaObject>("PrintLuaObject")
        .Function<&Util::SetPlayerLevel>("SetPlayerLevel")
        .Function<&Util::PauseEditor>("PauseEditor")
        .Function<&Util::GetTransformPos>("GetTransformPos")
        .Function<&Util::GetTransformLocalPos>("GetTransformLocalPos")
        .Function<&Util::SetTransformPos>("SetTransformPos")
        .Function<&Util::SetTransformLocalPos>("SetTransformLocalPos")
        .Function<&Util::GetTransformRotation>("GetTransformRotation")
        .Function<&Util::SetTransformRotation>("SetTransformRotation")
        .Function<&Util::GetTransformEulerAngles>("GetTransformEulerAngles")
        .Function<&Util::SetTransformLocalRotation>("SetTransformLocalRotation")
        .Function<&Util::GetTransformForward>("GetTransformForward")
        .Function<&Util::SetTransformLocalScale>("SetTransformLocalScale")
        .Function<&Util::GetTransformLocalScale>("GetTransformLocalScale")
        .Function<&Util::PhysicRaycast>("PhysicRaycast")
        .Function<&Util::SetGameScreenSize>("SetGameScreenSize")
        .Function<&Util::GetScreenSize>("GetScreenSize")
        .Function<&Util::GetSDCardAvailaleSize>("GetSDCardAvailaleSize")
        .Function<&Util::DoUnloadUnusedAssets>("DoUnloadUnusedAssets")
        .Function<&Util::GetBatteryLevel>("GetBatteryLevel")
        .Function<&Util::InitEncryptKey>("InitEncryptKey")
        .Function<&Util::LoadTexture2DInResource>("LoadTexture2DInResource")
        .Function<&Util::LuaSetFirstScreenCtrlProgress>("LuaSetFirstScreenCtrlProgress")
        .Function<&Util::SetStrPlayerPrefs>("SetStrPlayerPrefs")
        .Function<&Util::UploadCurrentWxLog>("UploadCurrentWxLog")
        .Function<&Util::UploadLastWxLog>("UploadLastWxLog")
        .Function<&Util::LuaSetFirstScreenErrorState>("LuaSetFirstScreenErrorState")
        .Function<&Util::GetWXBenchmarkLevel>("GetWXBenchmarkLevel")
        .Function<&Util::SetUpdateInterval>("SetUpdateInterval")
        .Function<&Util::SetJsInterval>("SetJsInterval")
        .Function<&Util::ClearJsInterval>("ClearJsInterval")
        .Function<&Util::OnMinigameHideCallback>("OnMinigameHideCallback")
        .Function<&Util::OnMinigameShowCallback>("OnMinigameShowCallback")
        .Function<&Util::SetWxLogOpen>("SetWxLogOpen")
        .Function<&Util::IsWxFirst>("IsWxFirst")
        .Function<&Util::DelayRunFunction>("DelayRunFunction")
        .Function<&Util::GetMinigameWindowStatusBarHeight>("GetMinigameWindowStatusBarHeight")
        .Function<&Util::PrintWxMemory>("PrintWxMemory")
        .Function<&Util::GetVelaHeapSize>("GetVelaHeapSize")
        .Function<&Util::GetVelaUsedSize>("GetVelaUsedSize")
        .Function<&Util::GetDynamicMemorySize>("GetDynamicMemorySize")
        .Function<&Util::SetGCWeightThreshold>("SetGCWeightThreshold")
        .Function<&Util::TestRuntimeError>("TestRuntimeError")
        .New()
        .Variable<&Util::m_persistent_data_path>("m_persistent_data_path")
        .Variable<&Util::m_shipped_assets_path>("m_shipped_assets_path")
        .Variable<&Util::m_android_loadfromfile_path>("m_android_loadfromfile_path")
        .Variable<&Util::m_temporary_cache_path>("m_temporary_cache_path")
        .Variable<&Util::m_lua_script_path>("m_lua_script_path")
        .Variable<&Util::sound_path>("sound_path")
        .Variable<&Util::lua_key_path>("lua_key_path")
        .Variable<&Util::resConfuseDirMap>("resConfuseDirMap")
        .Variable<&Util::isConfuse>("isConfuse")
        .Variable<&Util::isCheckConfuse>("isCheckConfuse")
        .Variable<&Util::DelayUnloadFrameConnt>("DelayUnloadFrameConnt")
        .Variable<&Util::m_data_path>("m_data_path")
        .ReadOnly<&Util::IsFullPackage>("IsFullPackage");
}

}  // namespace ferro
