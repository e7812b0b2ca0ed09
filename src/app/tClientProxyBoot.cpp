// From the creation of the client root to the start of the resource update.

#include "app/ConfigReader.h"
#include "app/FirstScene.h"
#include "app/Wiring.h"
#include "app/tClientProxy.h"
#include "assets/loaders/SpineLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "assets/web/WebResLoader.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "core/LuaScriptMgr.h"
#include "fx/quality/HardWareQuality.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/host/Desktop.h"
#include "script_api/LuaBinder.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/device/BAndroidKeyboard.h"
#include "shell/device/TDevice.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/screens/FirstScreenCtrlProgress.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/windows/GameUIManager.h"
#include "update/ResService.h"
#include "update/flow/UpdateControllerEx.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"
#include "world/Util.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {
namespace {

// The host answers in text, and only a whole number 1 turns the switch on. "1" gives true and "0"
// gives false. For an answer such as "yes" the number is empty, which is unequal to 1, so the
// switch is off and the raw answer is logged.
void AskForExpansionFiles() {
    const std::string answer = CallHost("IsOpenObb");
    const std::optional<int> number = ParseInt(answer);
    CommonConst::OpenOBB = number == 1;
    if (!number) return BLog::Log("call IsOpenOBB error {0}", fmt::format("\"{}\" is not a whole number", answer));
    BLog::Log("CommonConst.OpenOBB {0}", CommonConst::OpenOBB);
}

void StartProfilingIfAsked() {
    ProfilerHelper::PrintBVPROFILERStatus();
#ifndef NDEBUG
    BLog::Log("This is a debug build");
#endif
    // The setting comes from a Lua table, so the script state has to be usable by now. Recording
    // starts for the value 1 alone.
    const LuaTable platform = LuaScriptMgr::GetLuaTable("PlatformTable.common");
    if (platform["open_profile_record_to_file"].ToInt() == 1) ProfileRecordToFile::Start();
}

// Stands in for the answer of the configuration server.
void SetUpReview() {
    ClientInfo::IsCheckServer = true;
    ClientInfo::IsTimeCfuLink = true;
    ClientInfo::upLoad_last_clientLog_flag = false;

    const LuaState& lua = LuaScriptMgr::GetInstance().lua;
    // The table that the scripts see as MobileTable holds nothing but plat_url, so any other field
    // reads as nil until something sets it.
    const LuaTable answer = lua.NewTable();
    answer.Set("plat_url", CommonConst::PlatUrl);
    lua.GetGlobals().Set("MobileTable", answer);
    BLog::Log("[keypath] Within ShenHe Time");
    BLog::Log("[KeyPath] Skip MobileConfig");
}

// Init runs on every platform, and then the ways part: the web stops here, since its resources
// come through WebResLoader, the Shenhe mode goes straight to the end of the update, and the rest
// open the update panel.
void StartUpdate() {
    UpdateControllerEx& update = UpdateControllerEx::GetInstance();
    update.Init();
    // The web loader fetches the newest of everything.
    if (WebGL_Confing::IsWebglRuntime) return;
    if (CommonConst::IsIosShenhe) {
        update.ToUpdateFinish();
        BLog::Log("[KeyPath] Skip MobileConfig");
    } else {
        update.ToShowPanel();
        BLog::Log("[KeyPath] Normal Process");
    }
}

}  // namespace

void tClientProxy::OnCreate() {
    mGameStartTime = Time::GetRealTime();
    instance = this;
    // Cleared so that the first Reload loads the shaders and starts the scripts instead of taking
    // the path of a reconnect.
    IsReConnect = false;
    // A scene without this object gets no progress component, which is why CreateManagers tests
    // for the instance before it uses it.
    if (const Handle<GameObject> screen = GameObject::Find(FirstScreenCtrl::kObjectName)) {
        screen->AddComponent<FirstScreenCtrlProgress>();
    }
    WireLayers();
    UIResourceManager::InitDelegate();

    // Has to come before StartBooting, which reads IsWebglRuntime to choose between the web's way
    // and the direct one.
    WebGL_Confing::Init();
    RunStartStep([this] { StartBooting(); });
}

// Prepares what the later steps share, then hands over to the Boot routine. On the web the
// required resources are fetched first and Boot starts from their callback; elsewhere it starts at
// once.
void tClientProxy::StartBooting() {
    Guarded("mini-game host", WXHelper::Init);
    BLog::Log("[timeLog] tClientProxy startTime = {0}", mGameStartTime);
    BLog::Log("[keypath] PackageName : {0}", TDevice::GetInstance().GetPackageName());
    BLog::Log("[keypath] CS Engine Version: {0}", CommonConst::kBuiltEngineVersion);
    BLog::Log("[keypath] Ferro Version: {0}", Application::kEngineVersion);

    UIHelper::IsWebglRuntime = WebGL_Confing::IsWebglRuntime;
    UIHelper::GameRunning = true;
    UIHelper::OpenDynamicIcon = CommonConst::OpenDynamicIcon;
    Util::InitEncryptKey();
    mSubscriptions = {Application::LowMemory().Subscribe(OnLowMemory), Application::Quitting().Subscribe(OnQuitGame)};
    // HandleLog is given a stack trace with each message, so traces for these three kinds are
    // switched on well before Init hooks it in.
    for (const LogType type : {LogType::Error, LogType::Assert, LogType::Exception}) {
        EngineLog::SetStackTraceEnabled(type, true);
    }
    if (WebGL_Confing::IsWebglRuntime) return BootFromTheWeb();
    StartRoutine(Boot());
}

void tClientProxy::BootFromTheWeb() {
    WebResLoader::Init();
    const float start = Time::GetRealTime();
    BLog::Log("[timeLog] LoadRequiredResources Start. startTime = {0}", start);
    // The start time is captured by value for the duration in the callback, which is rounded up:
    // 0.0123 s is logged as 13 ms. Boot waits for this callback since its steps use the fetched
    // resources.
    WebResLoader::LoadRequiredResources([self = Handle(this), start] {
        BLog::Log("[timeLog] LoadRequiredResources End.  耗时 = {0} ms",
                  std::ceil((Time::GetRealTime() - start) * 1000));
        self->StartRoutine(self->Boot());
    });
}

// The web's counterpart to the end of a resource update. The load that leads here begins in
// Setting, before Init has run, so both set mAwakeInitOver.
void tClientProxy::OnWebResourcesArrived() {
    mAwakeInitOver = true;
    PlatformMsgHandler::WebLog("load_webgl_initres_end");
    Reload();
}

// Runs the start in two guarded steps with a frame between them. If Setting fails, the routine
// ends and no manager is created. The three calls of the second step share one guard, so a failure
// in one skips those after it.
Routine tClientProxy::Boot() {
    if (!RunStartStep([this] { Setting(); })) co_return;
    co_await NextFrame();
    RunStartStep([this] {
        CreateManagers();
        FirstInit();
        Init();
    });
}

// The part of the start that needs none of the managers, which CreateManagers makes a frame later.
void tClientProxy::Setting() {
    Desktop::KeepScreenAwake();
    AskForExpansionFiles();
    ConfigReader::ReadAllConfig();
    if (WebGL_Confing::IsWxRuntime && ClientInfo::NeedInitSdk()) {
        BLog::Log("The mini-game host's services are started");
        CallHost("InitSdk");
    }
    PlatformMsgHandler::WebLog(WebGL_Confing::IsWebglRuntime ? "start_runtime" : "init_loading");
    WebGL_Confing::InitLuaPakPath();
    if (WebGL_Confing::IsWebglRuntime) {
        // Started last, when the configuration is read and the package path is set, because its
        // callback goes on to Reload, which opens the script packages.
        WebResLoader::LoadWebglInitRes([self = Handle(this)] { self->OnWebResourcesArrived(); });
    }
}

void tClientProxy::CreateManagers() {
    UpdateRes::LoadRes();
    CommonConst::initLayers();
    HardWareQuality::Init();
    BKeyboard::SetHorizontal(ClientInfo::IsHorizontal);
    UIResourceManager::CreateInstance();
    GameUIManager::CreateInstance();
    ShaderManager::GetInstance().Init();
    LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
    if (!WebGL_Confing::IsWebglRuntime) {
        ResService::GetInstance().Reset();
        // The panel opens before the host is told to close its splash, so that the player has
        // something to look at throughout.
        UILoadPanel::Instance()->OpenView();
        CallHost("CloseSplashDialog");
    } else if (FirstScreenCtrlProgress::Instance) {
        FirstScreenCtrlProgress::Instance->ShowLoadingInfo();
    }
    // Records the priority in force at this moment as the default, so a change made earlier in the
    // start would be recorded with it.
    TerrainHelper::DefaultThreadPriority = BackgroundLoading::GetPriority();
    StartProfilingIfAsked();
}

void tClientProxy::FirstInit() {
    // The root ticks the managers and owns the subscriptions, so it has to outlive the scene that
    // it was created in.
    GetGameObject().KeepAcrossScenes();
    BLog::Log("[keypath] tClientProxy_FirstInit_end");
    if (!WebGL_Confing::IsWebglRuntime) UILoadPanel::Instance()->Init();
}

void tClientProxy::Init() {
    BLog::Log("[keypath] tClientProxy_Init_begin");
    HardWareQuality::PrintDeviceInfo();
    PlatformMsgHandler::Init();
    if (m_upload_runtime_error) {
        BLog::Log("The engine's errors are forwarded to this log");
        // The hook's number is kept for taking it out again. While forwarding is switched off,
        // mLogHook stays empty.
        mLogHook = EngineLog::AddHook(HandleLog);
    }
    LuaLoader::GetInstance().Init();
    // Neither mode asks the configuration server. The substitute answer is in place before
    // StartUpdate, which in the Shenhe mode goes straight on to the end of the update.
    if (CommonConst::IsIosShenhe || WebGL_Confing::IsWebglRuntime) SetUpReview();
    StartUpdate();
    mAwakeInitOver = true;

    BKeyboard::SetUIScreenSize();
    const std::string language = TDevice::GetInstance().getLocalLanguage();
    BLog::Log("Setting Mobile Platform Language {0}", language);
    CallHost("SetLanguage", language);
    StartCoroutineFunc(SpineLoader::Update());
    BLog::Log("[keypath] tClientProxy_Init_end");
}

}  // namespace ferro
