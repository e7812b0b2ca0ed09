#pragma once

#include <string>
#include <string_view>

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/Math.h"

namespace ferro {

class GameObject;
class Material;
class Shader;

/// The bridge to a mini-game host. On a phone there is none, and every call gets a neutral answer.
class WXHelper {
public:
    struct SystemRecord {
        std::string brand, model, platform;
    };

    static inline std::string Platform = "unkonw";
    static inline bool IsWeiXin = false;
    static inline SystemRecord WxSystemInfo;

    /// Meets the host, in the mini-game variant.
    static void Init();

    static Rect GetMenuButtonBoundingRect();
    static float GetPixelRatio();
    static int GetWxDeviceMemory();
    static void GetEnterOptionsSync(int& scene, std::string& shareTicket);
    static void SetPreferredFramesPerSecond(int fps);
    static void OnMinigameHideCallback(const LuaFunction& func);
    static void OnMinigameShowCallback(const LuaFunction& func);

    /// These two also serve the browser variant, whose boot screen offers them.
    static void ShowRestartPanel();
    static void ShowClearCachePanel();
    static void RestartMiniProgram();
    static void ShowLoading();
    static void HideLoading();

    /// In milliseconds. Answers the timer's key.
    static std::string OnJsSetInterval(int delay, const LuaFunction& func, int lifeTime);
    static void OnJsClearInterval(std::string_view key);

    // The desktop's host has no sharing menu, no file cache and no video player, and calls its timers directly.

    static void SetOnShareAppMessage(const LuaValue& /*defData*/, const LuaFunction& /*callback*/) {}
    static void SetOnAddToFavoritesCallback(const LuaFunction& /*luaFunc*/) {}
    static void CancelAddToFavoritesCallback() {}
    static void ClearWXCache() {}
    static void BeginWxResPreload(std::optional<std::string_view> /*url*/ = {}) {}
    static void JsSetIntervalCallback(std::string_view /*msg*/) {}
    static void JsBindIntervalId(std::string_view /*msg*/) {}
    /// In a mini-game it calls `errcb`, so that no script waits for the video.
    static void PlayVideoByWX(std::string_view video, GameObject* parent, const LuaFunction& playcb,
                              const LuaFunction& endcb, const LuaFunction& errcb);
    static void AutoSetMatShadowPass(Material* /*mat*/, Shader* /*changeToShader*/) {}
};

}  // namespace ferro
