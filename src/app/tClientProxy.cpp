// The running client: its frame, its memory and its end.

#include "app/tClientProxy.h"

#include "assets/batch/BatchManager.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "core/WebGL_Confing.h"
#include "fx/effects/FxManager.h"
#include "fx/quality/HardWareQuality.h"
#include "models/ModelDataManager.h"
#include "models/PoolManager.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "shell/device/CSSleepManager.h"
#include "shell/device/TDevice.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/widgets/InputEventManager.h"
#include "ui/windows/GameUIManager.h"
#include "update/ResService.h"
#include "update/download/DownloadManager.h"
#include "update/flow/UpdateControllerEx.h"
#include "world/aoi/Aoi.h"
#include "world/nav/MapInstance.h"

namespace ferro {
namespace {

constexpr float kShortestCacheTime = 15;
constexpr float kShortestWornTime = 60;
constexpr int kMostTilesOnLowMemory = 40;
constexpr int kLeastTilesOnLowMemory = 20;

void Halve(float& seconds, float floor) {
    seconds = std::max(floor, seconds / 2);
}

void WarnOfLowMemory(bool handle) {
    constexpr std::string_view kStart = "KeyPath: Get Application.lowMemory callback, do UnloadUnusedAssets and GC,";
    if (WebGL_Confing::IsWxRuntime) return BLog::LogWarning("{0} handle={1} ", kStart, handle);
    const TDevice& device = TDevice::GetInstance();
    BLog::LogWarning("{0} Current Memory ={1}, handle={2} ", kStart, device.GetUsedMemory(), handle);
    BLog::LogWarning("{0} Current VirtualSize  Memory : {1}", kStart, device.getNativeVirtualSize());
}

}  // namespace

FERRO_DESCRIBE(tClientProxy) {
    type.Message<&tClientProxy::WxLoginResult>("WxLoginResult");
    for (const char* name : {"CWXJsSetIntervalCallback", "CWXJsBindIntervalId", "CWXJsClearInterval"}) {
        type.Message<&tClientProxy::IgnoreTimerMessage>(name);
    }
}

bool tClientProxy::RunStartStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& failure) {
        BLog::LogError("[keypath] The start ends here: {0}", failure.what());
        return false;
    }
}

void tClientProxy::OnFixedStep() {
    if (mAwakeInitOver) LuaScriptMgr::FixedUpdate();
}

// The managers rely on this order.
void tClientProxy::OnFrame() {
    if (!mAwakeInitOver) return;
    const float deltaTime = Time::GetDeltaTime();
    LuaScriptMgr::Update();
    UpdateControllerEx::GetInstance().Update(deltaTime);
    ModelDataManager::GetInstance().OnUpdate();
    FxManager::GetInstance().OnUpdate();
    PoolManager::GetInstance().OnUpdate();
    InputEventManager::GetInstance().OnUpdate(deltaTime);
    Aoi::GetInstance().OnUpdate();
    DownloadManager::GetInstance().Update();
    ResService::GetInstance().Update(deltaTime);
    UIResourceManager::instance().TryUnloadUIResouce(false);
    if (const Handle<GameUIManager> windows = GameUIManager::instance()) windows->OnUpdate();
    CSSleepManager::GetInstance().OnTick();
    MapInstance::GetInstance().Update();
}

void tClientProxy::OnLateFrame() {
    if (!mAwakeInitOver) return;
    ModelDataManager::GetInstance().OnLateUpdate();
    BatchManager::instance().OnLateUpdate();
    if (const Handle<GameUIManager> windows = GameUIManager::instance()) windows->OnLateUpdate();
}

struct tClientProxy::Kept {
    float mLastLowMemoryTime = 0;
};

void tClientProxy::OnLowMemory() {
    if (!CommonConst::HandleLowMemoryWarning) {
        return BLog::Log(
            "KeyPath: Get Application.lowMemory callback, lua already set not handle low memory warning. "
            "Current Memory : {0}",
            TDevice::GetInstance().GetUsedMemory());
    }
    float& mLastLowMemoryTime = Renewed<Kept>().mLastLowMemoryTime;
    const bool handle = GlobalNowTime - mLastLowMemoryTime >= CommonConst::HandleLowMemoryWarningInterval;
    WarnOfLowMemory(handle);
    ImmediateClearCache();
    if (handle) mLastLowMemoryTime = GlobalNowTime;
    LuaScriptMgr::CallLuaFunction("OnLowMemory");
    if (handle) DoUnloadUnusedAssets(false);
}

void tClientProxy::ImmediateClearCache() {
    PoolManager::GetInstance().ClearAllCache(false);
    FxManager::GetInstance().ReleaseAllCacheEffectTexture();
    UIResourceManager::instance().TryUnloadUIResouce(true);
    TemplateFactoryManager::GetInstance().ImmediateReleaseAllUnUsedFactory();
    ModelResourceManager::GetInstance().ImmediateReleaseAllUnUsedCache();
    Halve(CommonConst::TemplateFactoryCacheTime, kShortestCacheTime);
    Halve(CommonConst::ModelResCacheTime, kShortestCacheTime);
    Halve(HardWareQuality::GetQualityInfo()->mWornTime, kShortestWornTime);
    CommonConst::SceneTileResMaxCacheCnt = std::min(CommonConst::SceneTileResMaxCacheCnt, kMostTilesOnLowMemory);
    CommonConst::SceneTileResMinCacheCnt = std::min(CommonConst::SceneTileResMaxCacheCnt, kLeastTilesOnLowMemory);
}

void tClientProxy::HandleLog(std::string_view message, std::string_view stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) return;
    if (message.empty() || message.starts_with("[BLog]") || message.starts_with("AssetBundle '' was")) return;

    const std::string text =
        fmt::format("{}: {}\n{}", type == LogType::Error ? "Error" : "Exception", message, stackTrace);
    const auto mentions = [&](std::string_view word) { return message.find(word) != std::string_view::npos; };
    mentions("LuaScriptException") || mentions("LuaLog") ? BLog::LuaLog(BLog::kError, text) : BLog::LogError(text);
}

void tClientProxy::OnDisable() {
    if (mLogHook) EngineLog::RemoveHook(*std::exchange(mLogHook, {}));
}

void tClientProxy::OnQuitGame() {
    BLog::Log("[keypath] tClientProxy_OnQuitGame_begin");
    LuaScriptMgr::CallLuaFunction("Stop");
    HttpAccessor::GetInstance().OnDestroy();
    ResService::GetInstance().OnDestroy();
    MapInstance::GetInstance().OnDestroy();
    UIHelper::GameRunning = false;
    if (ProfileRecordToFile::IsStart()) {
        ProfileRecordToFile::Stop();
        ProfileRecordToFile::ExportToJson();
        ProfileRecordToFile::ExportToCSV();
        ProfileRecordToFile::Clear();
    }
    BLog::Log("[keypath] tClientProxy_OnQuitGame_end");
}

void tClientProxy::WxLoginResult(std::string_view text) {
    // The result is a credential, and logs are uploaded.
    BLog::Log("WxLoginResult: {0}", text.size());
}

}  // namespace ferro
