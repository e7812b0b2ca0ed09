/*
 * Connects the update code with the Lua script that draws its screen. Instance makes the bridge
 * object and runs the script once; OpenView then opens the view, OnFrame moves the bar towards the
 * target given to SetProcess, and Destroy closes the view. What must outlive the bridge object,
 * such as the bar's value and whether the view is open, is in Kept, so a new object can carry on
 * from there. The Show methods hand their arguments to script functions.
 */
#include "update/screen/UILoadPanel.h"

#include "core/BLog.h"
#include "core/FileHelperEx.h"
#include "core/LuaScriptMgr.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "shell/device/Ferro3DHelper.h"
#include "shell/device/TDevice.h"
#include "update/ResService.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UpdateRes.h"

namespace ferro {
namespace {

LuaState& Lua() {
    return LuaScriptMgr::GetInstance().lua;
}

// Leaves the default in `value` when the setting is missing, not a number, negative or too large.
// The upper bound is checked before the cast because converting a double beyond float's range is
// undefined.
void ReadSetting(std::string_view name, float& value) {
    const auto setting = ParseDouble(Lua().GetTable("platform_update_setting")[name].ToString());
    if (setting && *setting >= 0 && *setting <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(*setting);
    } else {
        BLog::LogWarning("The update screen has no usable platform_update_setting.{0}", name);
    }
}

// For "en" this is the global LoadingModule_en.
LuaTable TextsIn(const std::string& language) {
    return LuaTable(Lua().GetGlobals()[fmt::format("LoadingModule_{0}", language)]);
}

}  // namespace

FERRO_DESCRIBE(UILoadPanel) {}

struct UILoadPanel::Kept {
    Handle<UILoadPanel> _inst;
    bool mScriptHasRun = false;
    WindowStat windowStat = WindowStat::Close;
    std::string default_language = "en";
    /// What the view shows, and how it gets to `_percentage`: by at most one step at each interval.
    float _processbarValue = kStartOfBar;
    // With the defaults and frames of 20 ms, the time passes 0.05 at every third frame (0.06), so
    // the way from 0.01 to 1 takes about 99 steps or 6 seconds.
    float _sliderStep = kStartSliderStep;
    float _timeStep = kStartTimeStep;
};

UILoadPanel::Kept& UILoadPanel::Shared() {
    return Renewed<Kept>();
}

Handle<UILoadPanel> UILoadPanel::Instance() {
    if (WebGL_Confing::IsWebglRuntime) return {};
    // The script may ask for the bridge while it runs, or even destroy it.
    Kept& kept = Shared();
    // A new object learns from windowStat whether the view is already open, since its own flag
    // starts as false.
    const auto create = [&kept] {
        const Handle<GameObject> object = GameObject::Create("UILoadPanel");
        object->KeepAcrossScenes();
        kept._inst = object->AddComponent<UILoadPanel>();
        kept._inst->IsShowComplete = kept.windowStat == WindowStat::Open;
    };
    if (!kept._inst) create();
    // The flag is set before the script runs, so a script that asks for the bridge gets the object
    // made above and does not start itself again. The second check makes a new object if the
    // script destroyed that one.
    if (!std::exchange(kept.mScriptHasRun, true)) RunViewScript();
    if (!kept._inst) create();
    return kept._inst;
}

void UILoadPanel::RunViewScript() {
    LuaScriptMgr::DoFile(FileHelperEx::ReadAllBytesInShippedAsset("platform/PlatformLoadingView.lua"),
                         "PlatformLoadingView");
    Lua().GetGlobals().Set("application_platform", "Android");
    // Read after the script has run, so that values it sets are used.
    ReadSetting("platform_time_step", Shared()._timeStep);
    ReadSetting("platform_slider_step", Shared()._sliderStep);
}

// Coming back to the program restarts a failed update. The callback holds `this`, so the
// subscription must end with the object, which OnDestroy sees to.
void UILoadPanel::OnCreate() {
    mFocusListener = Application::FocusChanged().Subscribe([this](bool focused) {
        if (!focused || !UpdateControllerEx::GetInstance().IsUpdateError()) return;
        BLog::Log("[KeyPath] The focus is back, reconnect");
        RestartResUpdate();
    });
}

void UILoadPanel::OnFrame() {
    if (IsProcessEnd) return;
    _processTime += Time::GetDeltaTime();
    // A target above 1 is ignored and the bar stays where it is. The time also adds up while the
    // bar rests at its target, so after a long rest the next target gets its first step at once.
    if (_percentage > Shared()._processbarValue && _percentage <= 1 && _processTime > Shared()._timeStep) {
        // The cap keeps the bar from overshooting: at 0.30 with a step of 0.01 and a target of
        // 0.305, it stops at 0.305.
        Shared()._processbarValue = std::min(Shared()._processbarValue + Shared()._sliderStep, _percentage);
        _processTime = 0;
        LuaScriptMgr::CallLuaFunction("SetPlatformProcess", Shared()._processbarValue);
    }
    if (Shared()._processbarValue >= 1) {
        BLog::Log("[KeyPath] Loading Process 100% Finish!");
        IsProcessEnd = true;
    }
}

void UILoadPanel::OpenView() {
    if (Shared().windowStat == WindowStat::Open) return BLog::LogError("Attemp Open Loading View twice");
    Lua().GetGlobals().Set("application_default_language", TDevice::GetInstance().getLocalLanguage());
    if (const LuaValue language = Lua().GetGlobal("default_language")) Shared().default_language = language.ToString();

    // Set before the script is called, so an OpenView from inside it is refused and a bridge made
    // there knows that the view is open.
    Shared().windowStat = WindowStat::Open;
    IsProcessEnd = false;
    // The target goes back as well, or the bar would head for the one left from the previous run.
    Shared()._processbarValue = _percentage = kStartOfBar;
    LuaScriptMgr::CallLuaFunction("OpenPlatformLoadingView");
    IsShowComplete = true;
}

void UILoadPanel::Destroy() {
    // A second call, or one the script makes while closing, finds Close here and does nothing.
    if (std::exchange(Shared().windowStat, WindowStat::Close) == WindowStat::Close) return;
    IsProcessEnd = true;
    UpdateRes::UnloadRes();
    LuaScriptMgr::CallLuaFunction("ClosePlatformLoadingView");
}

void UILoadPanel::RestartResUpdate() {
    UpdateControllerEx& controller = UpdateControllerEx::GetInstance();
    // Focus changes may call this repeatedly, so an update that has not failed is left alone.
    if (!controller.IsUpdateError()) return;
    BLog::Log("[KeyPath] RestartResUpdate");
    ShowErrTips("");
    ResetProcessbar();
    ResService::GetInstance().Reset();
    controller.ToFirstTimeGame();
}

// The fallback is by table, not by key: if the device's language is "fr" and LoadingModule_fr
// exists, a key missing there is not looked up in the default language. On failure `text` keeps
// what the caller put in.
void UILoadPanel::ReadLoadingModuleString(std::string_view key, std::string& text) {
    const std::string language = TDevice::GetInstance().getLocalLanguage();
    LuaTable texts = TextsIn(language);
    if (texts) {
        BLog::Log("Loading texts are in the device's language {0}", language);
    } else {
        BLog::Log("No loading texts in the device's language {0}, they are in {1}", language,
                  Shared().default_language);
        texts = TextsIn(Shared().default_language);
    }

    const LuaValue value = texts[key];
    if (value.GetType() == LUA_TSTRING || value.GetType() == LUA_TNUMBER) {
        text = value.ToString();
    } else {
        BLog::LogError("Read Config Error {0}, key = {1}", texts ? "no such text" : "no table of texts", key);
    }
}

void UILoadPanel::ShowLoadCircle(bool show) {
    show ? Ferro3DHelper::showProgress("Loading...") : Ferro3DHelper::closeProgress();
}

void UILoadPanel::ResetProcessbar() {
    LuaScriptMgr::CallLuaFunction("ResetPlatformProcessbar");
}

void UILoadPanel::ShowTopTips(const std::string& text) {
    LuaScriptMgr::CallLuaFunction("ShowPlatformTopTips", text);
}

void UILoadPanel::ShowUpdateTips(const std::string& text) {
    LuaScriptMgr::CallLuaFunction("ShowPlatformUpdateTips", text);
}

void UILoadPanel::ShowErrTips(const std::string& text) {
    LuaScriptMgr::CallLuaFunction("ShowPlatformErrTips", text);
}

void UILoadPanel::ShowSimpleTipsPanel(const std::string& text) {
    LuaScriptMgr::CallLuaFunction("ShowPlatformSimpleTipsPanel", text);
}

void UILoadPanel::CloseSimpletipsPanel() {
    LuaScriptMgr::CallLuaFunction("ClosePlatformSimpletipsPanel");
}

void UILoadPanel::popUpdateAlertView(bool forced) {
    LuaScriptMgr::CallLuaFunction("popPlatformUpdateAlertView", forced);
}

void UILoadPanel::ShowForceUpdateButton(bool show, bool forced) {
    LuaScriptMgr::CallLuaFunction("ShowPlatformForceUpdateButton", show, forced);
}

void UILoadPanel::ShowConfirmUpdateButton(bool show, int64_t size, std::function<void(bool)> answer) {
    // Stored before the script is called, as it may answer at once. There is one place for an
    // answer, so a new question replaces one still open.
    UpdateRes::confirmCallback = std::move(answer);
    LuaScriptMgr::CallLuaFunction("ShowConfirmUpdateButton", show, size);
}

}  // namespace ferro
