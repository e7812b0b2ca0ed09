/*
 * Binds device queries, platform services and diagnostics to Lua. The way a script reaches an
 * object varies by class: most bindings here offer an accessor, a constructor entry or both, while
 * WXHelper has neither. The second Class argument varies too: StatHelper names FerroBehaviour,
 * WXHelper names StaticLibrary, and the others leave it out. The Register functions are
 * independent of one another, and adding a native function for scripts means adding one entry to
 * the matching chain.
 */
#include "script_api/shell/ShellWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/render/Texture2D.h"
#include "shell/bridge/ImagePicker.h"
#include "shell/bridge/NoticePush.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/bridge/SoundRecorder.h"
#include "shell/device/CSSleepManager.h"
#include "shell/device/TDevice.h"
#include "shell/device/WXHelper.h"
#include "shell/diagnostics/StatHelper.h"

namespace ferro {

// Keys repeat the C++ spelling exactly, and that spelling is not uniform: some start in lower
// case, such as getDeviceId, and others in upper case, such as GetBatteryLevel. Since Lua lookups
// are case-sensitive, a script has to copy each key as it stands, including OpenBowser and
// GetTextFormClipBoard. Near twins are distinct entries bound to distinct functions: getDeviceId
// and getStaticDeviceid, or Vibrate and VibrateV. They are not overloads, so the arguments play no
// part in choosing between them.
void TDeviceWrap::Register(LuaState& lua) {
    Class<TDevice>(lua, "TDevice")
        .Function<&TDevice::getTargetPlatform>("getTargetPlatform")
        .Function<&TDevice::GetInstance>("GetInstance")
        .Function<&TDevice::isHttp>("isHttp")
        .Function<&TDevice::isHttps>("isHttps")
        .Function<&TDevice::getDeviceId>("getDeviceId")
        .Function<&TDevice::getStaticDeviceid>("getStaticDeviceid")
        .Function<&TDevice::GetUsedMemory>("GetUsedMemory")
        .Function<&TDevice::getNativeVirtualSize>("getNativeVirtualSize")
        .Function<&TDevice::getNativeHeapAllocateSize>("getNativeHeapAllocateSize")
        .Function<&TDevice::getNativeHeapSize>("getNativeHeapSize")
        .Function<&TDevice::getNativeHeapFreeSize>("getNativeHeapFreeSize")
        .Function<&TDevice::isWifiConnected>("isWifiConnected")
        .Function<&TDevice::is2GConnected>("is2GConnected")
        .Function<&TDevice::is3GConnected>("is3GConnected")
        .Function<&TDevice::is4GConnected>("is4GConnected")
        .Function<&TDevice::jumpToLink>("jumpToLink")
        .Function<&TDevice::getMacAddress>("getMacAddress")
        .Function<&TDevice::getSdkVersion>("getSdkVersion")
        .Function<&TDevice::getDeviceSystemInfo>("getDeviceSystemInfo")
        .Function<&TDevice::getDeviceModel>("getDeviceModel")
        .Function<&TDevice::getScreenSize>("getScreenSize")
        .Function<&TDevice::getScreenPhysicsSize>("getScreenPhysicsSize")
        .Function<&TDevice::getScreenInches>("getScreenInches")
        .Function<&TDevice::getDPI>("getDPI")
        .Function<&TDevice::getCachePath>("getCachePath")
        .Function<&TDevice::getWriteablePath>("getWriteablePath")
        .Function<&TDevice::IsFileExist>("IsFileExist")
        .Function<&TDevice::GetPlatForm>("GetPlatForm")
        .Function<&TDevice::GetPackageName>("GetPackageName")
        .Function<&TDevice::GetLocalResVersion>("GetLocalResVersion")
        .Function<&TDevice::GetResLevel>("GetResLevel")
        .Function<&TDevice::GetManufacturer>("GetManufacturer")
        .Function<&TDevice::CopyToClipBoard>("CopyToClipBoard")
        .Function<&TDevice::GetTextFormClipBoard>("GetTextFormClipBoard")
        .Function<&TDevice::GetBatteryLevel>("GetBatteryLevel")
        .Function<&TDevice::PostUploadLog>("PostUploadLog")
        .Function<&TDevice::PostUploadLogcat>("PostUploadLogcat")
        .Function<&TDevice::PostProfilerData>("PostProfilerData")
        .Function<&TDevice::PostNetProfilerData>("PostNetProfilerData")
        .Function<&TDevice::OpenBowser>("OpenBowser")
        .Function<&TDevice::UpdateLibrary>("UpdateLibrary")
        .Function<&TDevice::Vibrate>("Vibrate")
        .Function<&TDevice::VibrateV>("VibrateV")
        .Function<&TDevice::PlayMovie>("PlayMovie")
        .Function<&TDevice::CreateDictionary>("CreateDictionary")
        .Function<&TDevice::getLocalLanguage>("getLocalLanguage")
        .Function<&TDevice::GetLanguagePrefsKey>("GetLanguagePrefsKey")
        .Function<&TDevice::saveLanguage>("saveLanguage")
        .Function<&TDevice::restartApp>("restartApp")
        .Function<&TDevice::getSystemLanguage>("getSystemLanguage")
        .Function<&TDevice::GetWebGLScreenSize>("GetWebGLScreenSize")
        .Function<&TDevice::GetWebGLScreenAvailSize>("GetWebGLScreenAvailSize")
        .New();
}

// No accessor is registered, so a script constructs a NoticePush before it calls
// scheduleNotification on an instance.
void NoticePushWrap::Register(LuaState& lua) {
    Class<NoticePush>(lua, "NoticePush").Function<&NoticePush::scheduleNotification>("scheduleNotification").New();
}

// Both GetInstance and a constructor entry are registered, and they are separate routes: New
// builds another object instead of going through GetInstance. Code that keeps state on the object
// returned by GetInstance should not expect to find it on one made with New.
void ImagePickerWrap::Register(LuaState& lua) {
    Class<ImagePicker>(lua, "ImagePicker")
        .Function<&ImagePicker::GetInstance>("GetInstance")
        .Function<&ImagePicker::OpenPhotoLibrary>("OpenPhotoLibrary")
        .Function<&ImagePicker::OpenCamera>("OpenCamera")
        .Function<&ImagePicker::ResizeJpegImage>("ResizeJpegImage")
        .Function<&ImagePicker::ReadFileByPath>("ReadFileByPath")
        .New();
}

// Scripts can obtain or construct a SoundRecorder, but this binding adds no recording functions to
// it. Exposing one means chaining another Function entry before or after New, as both return the
// binding.
void SoundRecorderWrap::Register(LuaState& lua) {
    Class<SoundRecorder>(lua, "SoundRecorder").Function<&SoundRecorder::GetInstance>("GetInstance").New();
}

// The accessor key is Instance, not GetInstance as on the other classes here that have one, so
// script code written generically around GetInstance does not work with StatHelper. There is also
// no constructor entry. The two sampling pairs have their own keys, and a begin call should be
// matched with the end call of the same pair.
void StatHelperWrap::Register(LuaState& lua) {
    Class<StatHelper, FerroBehaviour>(lua, "StatHelper")
        .Function<&StatHelper::Instance>("Instance")
        .Function<&StatHelper::BeginSample>("BeginSample")
        .Function<&StatHelper::EndSample>("EndSample")
        .Function<&StatHelper::ProfileRTFBeginSample>("ProfileRTFBeginSample")
        .Function<&StatHelper::ProfileRTFEndSample>("ProfileRTFEndSample")
        .Function<&StatHelper::upLoadError>("upLoadError")
        .Function<&StatHelper::GetOpenLogDebug>("GetOpenLogDebug");
}

// GetPlatForm also exists on TDevice, but each key belongs to its own class table and runs that
// class's function, so the two may return different things. A script must choose the class
// deliberately. CallPlatformFunc is an entry of its own beside the named operations such as
// OpenLogin and OpenPay.
void PlatformSDKWrap::Register(LuaState& lua) {
    Class<PlatformSDK>(lua, "PlatformSDK")
        .Function<&PlatformSDK::GetInstance>("GetInstance")
        .Function<&PlatformSDK::OpenLogin>("OpenLogin")
        .Function<&PlatformSDK::OpenYYBLogin>("OpenYYBLogin")
        .Function<&PlatformSDK::OpenPay>("OpenPay")
        .Function<&PlatformSDK::setUserInfo>("setUserInfo")
        .Function<&PlatformSDK::SendStatistic>("SendStatistic")
        .Function<&PlatformSDK::OpenUserPanel>("OpenUserPanel")
        .Function<&PlatformSDK::Logout>("Logout")
        .Function<&PlatformSDK::GetPlatForm>("GetPlatForm")
        .Function<&PlatformSDK::ShowLoadCircle>("ShowLoadCircle")
        .Function<&PlatformSDK::CallPlatformFunc>("CallPlatformFunc")
        .Function<&PlatformSDK::ReStartResourceUpdate>("ReStartResourceUpdate")
        .New();
}

// With no constructor entry, GetInstance is the route this binding gives scripts to a
// CSSleepManager. Nothing is started at registration: StartSleepManager runs when a script calls
// it.
void CSSleepManagerWrap::Register(LuaState& lua) {
    Class<CSSleepManager>(lua, "CSSleepManager")
        .Function<&CSSleepManager::GetInstance>("GetInstance")
        .Function<&CSSleepManager::StartSleepManager>("StartSleepManager");
}

// StaticLibrary stands where a base class would otherwise be named. No accessor and no constructor
// are registered, so scripts call these functions on the WXHelper table itself and hold no object.
// A function added here should therefore work without an instance.
void WXHelperWrap::Register(LuaState& lua) {
    Class<WXHelper, StaticLibrary>(lua, "WXHelper")
        .Function<&WXHelper::GetMenuButtonBoundingRect>("GetMenuButtonBoundingRect")
        .Function<&WXHelper::SetPreferredFramesPerSecond>("SetPreferredFramesPerSecond")
        .Function<&WXHelper::GetPixelRatio>("GetPixelRatio")
        .Function<&WXHelper::SetOnShareAppMessage>("SetOnShareAppMessage")
        .Function<&WXHelper::SetOnAddToFavoritesCallback>("SetOnAddToFavoritesCallback")
        .Function<&WXHelper::CancelAddToFavoritesCallback>("CancelAddToFavoritesCallback")
        .Function<&WXHelper::GetEnterOptionsSync>("GetEnterOptionsSync")
        .Function<&WXHelper::ShowRestartPanel>("ShowRestartPanel")
        .Function<&WXHelper::RestartMiniProgram>("RestartMiniProgram")
        .Function<&WXHelper::ShowLoading>("ShowLoading")
        .Function<&WXHelper::HideLoading>("HideLoading")
        .Function<&WXHelper::ShowClearCachePanel>("ShowClearCachePanel")
        .Function<&WXHelper::ClearWXCache>("ClearWXCache")
        .Function<&WXHelper::GetWxDeviceMemory>("GetWxDeviceMemory")
        .Function<&WXHelper::BeginWxResPreload>("BeginWxResPreload");
}

}  // namespace ferro
