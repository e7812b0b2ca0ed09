#include "app/FirstScene.h"

#include "app/tClientProxy.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "core/LuaStatic.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "shell/bridge/PlatformMsgHandler.h"

namespace ferro {
namespace {

void BuildMainCamera() {
    const Handle<GameObject> object = GameObject::Create("Main Camera");
    object->SetTag(Camera::kMainTag);
    object->AddComponent<AudioListener>();
    const Handle<Camera> camera = object->AddComponent<Camera>();
    camera->depth = CommonConst::MainCameraDepth;
    // These have cameras of their own.
    camera->cullingMask = ~Layers::MaskOf({"UI", "UI_UP", "UI_DOWN", "UI_UP_2", "UI_DOWN_2", "UI_3D", "Avatar"});
}

void BuildFirstScreen() {
    const Handle<GameObject> object = GameObject::Create(FirstScreenCtrl::kObjectName);
    // It only paints the backdrop of the progress screen.
    const Handle<Camera> camera = object->AddComponent<Camera>();
    camera->depth = CommonConst::MainCameraDepth + 0.5f;
    camera->cullingMask = 0;
    camera->backgroundColor = {0.07f, 0.1f, 0.18f, 1};

    // A page would say when it has loaded; here there is nothing to wait for.
    MainThread::Post([screen = object->AddComponent<FirstScreenCtrl>()] { screen->HandleMainStart(); });
}

}  // namespace

void BuildFirstScene() {
    BuildMainCamera();
    if (Application::Options.variant != Variant::Phone) BuildFirstScreen();

    const Handle<GameObject> entry = GameObject::Create(PlatformMsgHandler::kObjectName);
    // The host sends its messages here for as long as the game runs.
    entry->KeepAcrossScenes();
    entry->AddComponent<MainStart>();
}

FERRO_DESCRIBE(MainStart) {}

void MainStart::StartGame() {
    const Handle<GameObject> camera = GameObject::FindWithTag(Camera::kMainTag);
    // The log file is not open yet.
    if (!camera) return EngineLog::Error("MainStart Start : find MainCamera failed ");
    camera->GetOrAddComponent<tClientProxy>();
}

FERRO_DESCRIBE(FirstScreenCtrl) {
    type.Message<&FirstScreenCtrl::HandleMainStart>("HandleMainStart");
}

void FirstScreenCtrl::OnCreate() {
    if (Application::Options.variant == Variant::Phone) {
        GetGameObject().SetActive(false);
        return BLog::LogWarning("当前平台不是WebGL平台, 请确认是不是需要把平台切到WebGL 再运行游戏");
    }
    Instance = this;
    mStartTime = Time::GetRealTime();
}

void FirstScreenCtrl::OnDestroy() {
    Instance = nullptr;
    const float now = Time::GetRealTime();
    BLog::Log("[timeLog] 首屏总共耗时 = {0} ms, loadluaTotalTime = {1} ms, currentTime = {2} loadLuaCount = {3}",
              (now - mStartTime) * 1000, LuaStatic::LoadLuaTotalTime, now, LuaStatic::LoadLuaCount);
}

void FirstScreenCtrl::HandleMainStart() {
    const Handle<GameObject> entry = GameObject::Find(PlatformMsgHandler::kObjectName);
    if (!entry) return BLog::LogError("Can't find GameMain gameObject");
    const Handle<MainStart> start = entry->GetComponent<MainStart>();
    if (!start) return BLog::LogError("Can't find MainStart component");
    BLog::Log("[timeLog] Begin to handle MainStart. startTime = {0}", Time::GetRealTime());
    start->StartGame();
}

}  // namespace ferro
