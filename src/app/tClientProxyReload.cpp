// From the end of the resource update to running scripts.

#include "app/tClientProxy.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "core/LuaScriptMgr.h"
#include "core/TextEncrypt.h"
#include "fx/effects/FxManager.h"
#include "models/ModelDataManager.h"
#include "net/ProtocalAnalyze.h"
#include "platform/engine/base/Time.h"
#include "shell/util/DeviceHelpers.h"
#include "ui/resources/UIResourceManager.h"
#include "update/ResService.h"
#include "update/flow/UpdateControllerEx.h"

namespace ferro {
namespace {

// Takes a start in seconds of real time: begun at 12.5 and asked at 12.75, it gives 250.
float MillisecondsSince(float realTime) {
    return (Time::GetRealTime() - realTime) * 1000;
}

void LogObfuscationSwitches() {
    BLog::Log("ObfuscatorInfo Begin");
    BLog::Log("IsCheckServer = {0}", ClientInfo::IsCheckServer);
    BLog::Log("IsPrivateCfuLink = {0}, IsTimeCfuLink = {1}", ClientInfo::IsPrivateCfuLink, ClientInfo::IsTimeCfuLink);
    BLog::Log("isConfuse = {0}, isCheckConfuse = {1}", DeviceHelpers::isConfuse, DeviceHelpers::isCheckConfuse);
    BLog::Log("TextEncrypt.Enabled = {0}", TextEncrypt::Enabled);
    BLog::Log("ObfuscatorInfo End");
}

}  // namespace

void tClientProxy::Reload() {
    RunStartStep(ReloadScripts);
}

// Opens the packages, runs the main script once in the life of the process, and then either
// reconnects within this call or starts loading shaders. In the second case the scripts start in a
// later frame, after the end of this method has been logged.
void tClientProxy::ReloadScripts() {
    BLog::Log("[keypath] tClientProxy_Reload_begin at Time: {0}", Time::GetRealTime());
    // A failure here is logged and does not end the step; what follows works with whatever
    // packages are open.
    if (!LuaLoader::GetInstance().ReloadPak()) BLog::Log("[keypath] LuaLoad reload pak error");
    ResService::GetInstance().ClearList();
    // Set before main.lua runs, so that the scripts can already read it while they load.
    LuaScriptMgr::PushGlobalIndexToLua("OPEN_DEBUG_MODULE", CommonConst::OpenDebugModule);
    LuaLoader::GetInstance().Start();
    if (!mLoadMainLua) LuaScriptMgr::DoFile("main.lua");
    // Set after the call, so if main.lua throws, the next Reload runs it again.
    mLoadMainLua = true;
    UIResourceManager::instance().Reload();

    if (IsReConnect) {
        Reconnect();
    } else {
        // StartLua reads this later to log how long the shaders took.
        ShaderManager::StartLoadShaderTime = Time::GetRealTime();
        BLog::Log("[timeLog] Begin to load shader!! startTime = {0}", ShaderManager::StartLoadShaderTime);
        ShaderManager::GetInstance().LoadShaderBundle(
            nullptr, [] { StartCoroutineFunc(StartScripts()); }, true);
    }
    BLog::Log("[keypath] tClientProxy_Reload_end at Time: {0}", Time::GetRealTime());
    LogObfuscationSwitches();
}

void tClientProxy::Reconnect() {
    // The effect table is read again only if the update brought something. Clearing the flag
    // afterwards keeps a later reconnect without an update from reading it once more.
    if (UpdateControllerEx::GetInstance().bHasUpdate) FxManager::GetInstance().ReadEffectDependencyConfig();
    UpdateControllerEx::GetInstance().bHasUpdate = false;
    LuaScriptMgr::ReloadFile("reload");
    // Set again once the reload script has run, and before the scripts are told of the reconnect.
    LuaScriptMgr::SetLuaUpdateFun("update");
    LuaScriptMgr::CallLuaFunction("ReConnectSuccess");
    // The update has stopped all downloads, and the loaders that waited for one would wait for ever.
    ResService::GetInstance().ResumeInterruptedQuests();
}

// Looks once a frame whether the shaders are complete, then lets one more frame pass. It outlives
// the step that Reload guards, so StartLua gets a guard of its own.
Routine tClientProxy::StartScripts() {
    while (!ShaderManager::GetInstance().CheckAllShaderLoadComplete()) {
        BLog::Log("Shader not load complete yet, can't start lua!!!");
        co_await NextFrame();
    }
    co_await NextFrame();
    RunStartStep(StartLua);
}

void tClientProxy::StartLua() {
    const float startTime = Time::GetRealTime();
    BLog::Log("[timeLog] end to load shader!! 耗时 = {0} ms", MillisecondsSince(ShaderManager::StartLoadShaderTime));
    BLog::Log("[timeLog] tClientProxy startLua. startTime = {0}", startTime);
    LuaScriptMgr::CallLuaFunction("start");
    // Follows the call of "start", so that no tick reaches the scripts before they have set
    // themselves up.
    LuaScriptMgr::SetLuaUpdateFun("update");
    LuaScriptMgr::CallLuaFunction("OnCreateUiManager");
    ModelDataManager::GetInstance().ReadModelDataSkinQuality();
    ProtocalAnalyze::RegisterRecvCallback();
    // Reached only if all the calls above succeeded.
    UIResourceManager::mRealSynchronization = true;
    BLog::Log("[timeLog] tClientProxy startLua end. 耗时 = {0} ms", MillisecondsSince(startTime));
}

}  // namespace ferro
