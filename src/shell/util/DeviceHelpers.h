#pragma once

#include <string>
#include <string_view>

#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/WebGL_Confing.h"
#include "shell/device/Ferro3DHelper.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "shell/device/WXHelper.h"

namespace ferro {

/// The device, its memory and the mini-game host for the scripts; a base of `Util`. Main thread only.
struct DeviceHelpers {
    /// Switches and map of scrambled resource paths. Nothing acts on them.
    static inline bool isConfuse = false;
    static inline bool isCheckConfuse = false;
    static inline LuaTable resConfuseDirMap;

    /// Derives the text cipher's key from the package name.
    static void InitEncryptKey();
    static std::string GetHardWareOSType() { return Ferro3DHelper::GetHardwareOS(); }
    static int64_t GetSDCardAvailaleSize() { return Ferro3DHelper::getSDCardAvailaleSize(); }
    /// Always full; TDevice has the real level.
    static float GetBatteryLevel() { return 100; }
    static bool IsFullPackage() { return ClientInfo::IsFullPackage(); }
    static void SetPlayerLevel(int level) { ClientInfo::PlayerLevel = level; }
    static void SetStrPlayerPrefs(std::string_view key, std::string_view value) {
        PlayerPrefsAdapter::SetString(key, value);
    }

    /// The diagonal in inches.
    static float GetDeviceScreenSize();
    static void SetCanvasSize(float scale) { Ferro3DHelper::SetCanvas2RawScreenSize(scale); }
    static void SetGameScreenSize(int /*width*/, int /*height*/) {}

    /// In megabytes.
    static float GetMemoryVail() { return Ferro3DHelper::memory_vail(); }
    /// What the heap has reserved, and what is used of that, in bytes.
    static int64_t GetVelaHeapSize();
    static int64_t GetVelaUsedSize();
    static int64_t GetDynamicMemorySize() { return 0; }
    static void DoGCCollect() { ClientRoot::DoGCCollect(); }
    static void SetGCWeightThreshold(int threshold) { ClientRoot::mNeedUnloadUnusedAssetsThreshold = threshold; }

    // The mini-game hosts.
    static bool IsWX() { return WebGL_Confing::IsWxRuntime; }
    static bool IsDY() { return WebGL_Confing::IsDyRuntime; }
    /// None without such a host.
    static std::optional<std::string> GetWXPlatform();
    static std::string GetWXBenchmarkLevel() { return Ferro3DHelper::GetBenchmarkLevel(); }
    static std::string SetJsInterval(int delay, const LuaFunction& func, int lifeTime) {
        return WXHelper::OnJsSetInterval(delay, func, lifeTime);
    }
    static void ClearJsInterval(std::string_view key) { WXHelper::OnJsClearInterval(key); }
    static void OnMinigameHideCallback(const LuaFunction& func) { WXHelper::OnMinigameHideCallback(func); }
    static void OnMinigameShowCallback(const LuaFunction& func) { WXHelper::OnMinigameShowCallback(func); }
    static bool IsWxFirst() { return false; }
    static int GetMinigameWindowStatusBarHeight() { return 0; }
    static void SetWxLogOpen(bool /*isOpen*/) {}
    static void UploadCurrentWxLog() {}
    static void UploadLastWxLog() {}
    static void PrintWxMemory() {}
};

}  // namespace ferro
