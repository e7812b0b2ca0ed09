/*
 * Counts checks without a touch and switches between an awake and an asleep state. OnTick does the
 * counting; SetLight and ResetLight change the frame rate, the host's screen light and IsWakeUp
 * together. StartSleepManager must supply the rates and limits first.
 */
#include "shell/device/CSSleepManager.h"

#include "core/BLog.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/input/Input.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/device/WXHelper.h"

namespace ferro {
namespace {

void SetFrameRate(int framesPerSecond) {
    if (WebGL_Confing::IsWxRuntime) return WXHelper::SetPreferredFramesPerSecond(framesPerSecond);
    Application::TargetFrameRate = framesPerSecond;
}

}  // namespace

CSSleepManager& CSSleepManager::GetInstance() {
    return Immortal<CSSleepManager>();
}

void CSSleepManager::StartSleepManager(int light, int awakeFrameRate, int asleepFrameRate, int idleChecks) {
    BLog::Log("[key-path] StartSleepManager");
    sleepLight = light;
    normalFrameRate = awakeFrameRate;
    pecificFrameRate = asleepFrameRate;
    maxIdelCount = idleChecks;
    canCheck = true;
}

void CSSleepManager::OnTick() {
    if (!canCheck) return;
    curCheckTime += Time::GetDeltaTime();
    if (curCheckTime < checkDeltaTime) return;
    // Time beyond the interval is dropped, not carried over: with frames of 0.03 s a check comes
    // every second frame, at 0.06 s.
    curCheckTime = 0;

    if (Input::GetTouchCount() > 0) {
        idelCount = 0;
        if (!IsWakeUp) ResetLight();
    } else if (IsWakeUp && ++idelCount > maxIdelCount) {
        SetLight(sleepLight);
    }
}

void CSSleepManager::SetLight(int light) {
    BLog::Log("[key-path] SleepManager sleep, set light to {0} and set targetFrameRate to {1}", light,
              pecificFrameRate);
    SetFrameRate(pecificFrameRate);
    IsWakeUp = false;
    // Starts the next awake period from zero.
    idelCount = 0;
    CallHost("SetLight", std::to_string(light));
}

void CSSleepManager::ResetLight() {
    BLog::Log("[key-path] SleepManager wakeup, reset light and set targetFrameRate to {0}", normalFrameRate);
    SetFrameRate(normalFrameRate);
    CallHost("ResetLight");
    IsWakeUp = true;
}

}  // namespace ferro
