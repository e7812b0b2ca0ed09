#pragma once

namespace ferro {

/// Dims the screen and lowers the frame rate while nobody touches it. Main thread only.
class CSSleepManager {
public:
    static CSSleepManager& GetInstance();

    /// The screen is checked for touches 20 times a second at most, and sleeps after more than `idleChecks` checks
    /// without one.
    void StartSleepManager(int light, int awakeFrameRate, int asleepFrameRate, int idleChecks);
    /// Once a frame. It does nothing until the manager has been started.
    void OnTick();

private:
    void SetLight(int light);
    void ResetLight();

    static constexpr float checkDeltaTime = 0.05f;

    bool canCheck = false;
    bool IsWakeUp = true;
    float curCheckTime = 0;
    int idelCount = 0;
    int maxIdelCount = 6000;
    int sleepLight = 0;
    int normalFrameRate = 0;
    int pecificFrameRate = 0;
};

}  // namespace ferro
