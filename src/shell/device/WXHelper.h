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

    static Rect GetMenuButtonBoundingRect() { return {}; }
    static float GetPixelRatio() { return 0; }
    static int GetWxDeviceMemory() { return 0; }
    static void GetEnterOptionsSync(int& scene, std::string& shareTicket) {
        scene = -1;
        shareTicket.clear();
    }
    static void SetPreferredFramesPerSecond(int /*fps*/) {}

    static void SetOnShareAppMessage(const LuaValue& /*defData*/, const LuaFunction& /*callback*/) {}
    static void SetOnAddToFavoritesCallback(const LuaFunction& /*luaFunc*/) {}
    static void CancelAddToFavoritesCallback() {}
    static void OnMinigameHideCallback(const LuaFunction& /*func*/) {}
    static void OnMinigameShowCallback(const LuaFunction& /*func*/) {}

    static void ShowRestartPanel() {}
    static void RestartMiniProgram() {}
    static void ShowLoading() {}
    static void HideLoading() {}
    static void ShowClearCachePanel() {}
    static void ClearWXCache() {}
    static void BeginWxResPreload(std::optional<std::string_view> /*url*/ = {}) {}

    /// Answers the timer's key.
    static std::string OnJsSetInterval(int /*delay*/, const LuaFunction& /*func*/, int /*lifeTime*/) { return ""; }
    static void OnJsClearInterval(std::string_view /*key*/) {}
    static void JsSetIntervalCallback(std::string_view /*msg*/) {}
    static void JsBindIntervalId(std::string_view /*msg*/) {}

    static void PlayVideoByWX(std::string_view /*video*/, GameObject* /*parent*/, const LuaFunction& /*playcb*/,
                              const LuaFunction& /*endcb*/, const LuaFunction& /*errcb*/) {}
    static void AutoSetMatShadowPass(Material* /*mat*/, Shader* /*changeToShader*/) {}
};

}  // namespace ferro
