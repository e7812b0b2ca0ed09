#pragma once

#include "world/weather/Weather.h"

namespace ferro {

/// Snow that falls and lies. Counts take effect when it next begins, all else at once.
class SnowManager final : public Weather {
    FERRO_OBJECT(SnowManager, Weather);

public:
    SnowManager();

    static SnowManager& GetInstance();
    /// DestroySnowImmediately, if there is a manager.
    static void ForceCloseSnow();

    /// It ends again at once unless CreateSnowCamera has been called by the time the bundle is in.
    void OpenSnow(std::string_view bundlePath);
    /// Lets what is falling fall out of sight.
    void CloseSnow();
    void DestroySnowImmediately() { DestroyAll(); }

    void CreateSnowCamera(float fieldOfView, float nearClipPlane, float farClipPlane, float height, float rotationX,
                          float rotationY, float rotationZ);

    void SetSnowArg(int groupChildCount, float speed) { SetFallingArg(groupChildCount, speed); }
    void SetGroundSnowArg(bool open, int groundSnow_count) { SetGroundArg(open, groundSnow_count); }
    void SetWindArg(bool open, float max_speed, float intervalTime, float totalExistTime);
};

}  // namespace ferro
