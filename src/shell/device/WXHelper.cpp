/*
 * Connects the scripts to a mini-game host. Init finds out whether there is one, fills the system
 * record and sets the flag that most other calls test, so before Init they do nothing or give a
 * neutral answer. The restart panels test the browser flag instead. Show and hide callbacks are
 * stored in one shared record, which a single subscription to the application's pause event reads
 * each time it fires.
 */
#include "shell/device/WXHelper.h"

#include "core/BLog.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/host/Desktop.h"
#include "platform/host/HostActivity.h"
#include "platform/host/MiniGameHost.h"
#include "shell/device/PlayerPrefsAdapter.h"

namespace ferro {
namespace {

struct VisibilityCallbacks {
    LuaFunction onHide, onShow;
};

void TellVisibility(bool hidden) {
    const VisibilityCallbacks& callbacks = Immortal<VisibilityCallbacks>();
    // The function is copied before the call, so a callback that registers a new one replaces the
    // stored entry and not the one that is running. A side with no callback is skipped.
    if (const LuaFunction callback = hidden ? callbacks.onHide : callbacks.onShow) callback();
}

}  // namespace

void WXHelper::Init() {
    if (!WebGL_Confing::IsWxRuntime) return;
    // From here on PlayerPrefsAdapter drops writes and reads neutral values, so preferences read
    // before Init and after it can differ.
    IsWeiXin = PlayerPrefsAdapter::isWx = true;
    WxSystemInfo = {MiniGameHost::GetBrand(), HostActivity::GetDeviceModel(), MiniGameHost::GetPlatform()};
    Platform = WxSystemInfo.platform;
    WebGL_Confing::IsWxPCRuntime = Platform == "pc";
    // Once a process, however often the client starts in it: the callbacks are the scripts' latest.
    static const bool subscribed = (Application::PauseChanged().SubscribeForever(TellVisibility), true);
    (void)subscribed;
}

Rect WXHelper::GetMenuButtonBoundingRect() {
    return IsWeiXin ? MiniGameHost::GetMenuButton() : Rect{};
}

float WXHelper::GetPixelRatio() {
    return IsWeiXin ? MiniGameHost::GetPixelRatio() : 0;
}

int WXHelper::GetWxDeviceMemory() {
    return IsWeiXin ? MiniGameHost::GetDeviceMemory() : 0;
}

void WXHelper::GetEnterOptionsSync(int& scene, std::string& shareTicket) {
    // Scene -1 tells the caller that there is no mini-game host. Both outputs are written in
    // either case, so no old value is left in them.
    scene = IsWeiXin ? MiniGameHost::GetEnterScene() : -1;
    shareTicket = IsWeiXin ? MiniGameHost::GetShareTicket() : "";
}

void WXHelper::SetPreferredFramesPerSecond(int fps) {
    if (IsWeiXin) Application::TargetFrameRate = fps;
}

void WXHelper::OnMinigameHideCallback(const LuaFunction& func) {
    // One callback is kept, and a later one replaces it. A callback given before Init is dropped,
    // because IsWeiXin is still false.
    if (IsWeiXin) Immortal<VisibilityCallbacks>().onHide = func;
}

void WXHelper::OnMinigameShowCallback(const LuaFunction& func) {
    if (IsWeiXin) Immortal<VisibilityCallbacks>().onShow = func;
}

void WXHelper::ShowRestartPanel() {
    if (WebGL_Confing::IsWebglRuntime) MiniGameHost::OfferRestart("Restart the game?");
}

void WXHelper::ShowClearCachePanel() {
    // All that has been fetched is in memory, so a restart clears it.
    if (WebGL_Confing::IsWebglRuntime) MiniGameHost::OfferRestart("Clear the cache and restart the game?");
}

void WXHelper::RestartMiniProgram() {
    if (IsWeiXin) MiniGameHost::Restart();
}

void WXHelper::ShowLoading() {
    if (IsWeiXin) Desktop::SetBusyCursor(true);
}

void WXHelper::HideLoading() {
    if (IsWeiXin) Desktop::SetBusyCursor(false);
}

std::string WXHelper::OnJsSetInterval(int delay, const LuaFunction& func, int lifeTime) {
    // The timer's closure owns a copy of the function, so the caller need not keep its own.
    // Without a host or a function no timer is started.
    return IsWeiXin && func ? MiniGameHost::SetInterval(delay, lifeTime, [func] { func(); }) : "";
}

void WXHelper::OnJsClearInterval(std::string_view key) {
    MiniGameHost::ClearInterval(key);
}

void WXHelper::PlayVideoByWX(std::string_view video, GameObject* /*parent*/, const LuaFunction& /*playcb*/,
                             const LuaFunction& /*endcb*/, const LuaFunction& errcb) {
    if (!IsWeiXin) return;
    BLog::LogWarning("The mini-game host has no player for {0}", video);
    // The error callback runs before this method returns, so the script must be ready for it when
    // it makes the call.
    if (errcb) errcb();
}

}  // namespace ferro
