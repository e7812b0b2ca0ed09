#pragma once

#include "world/weather/FloorWater.h"
#include "world/weather/Weather.h"

namespace ferro {

/// Rain with splashes, lightning and water on the ground. Counts take effect when it next begins, all else at once.
class RainManager final : public Weather {
    FERRO_OBJECT(RainManager, Weather);

public:
    RainManager();

    static RainManager& GetInstance();
    /// DestroyRainImmediately, if there is a manager.
    static void ForceCloseRain();

    void OpenRain(std::string_view bundlePath);
    /// Lets what is falling fall out of sight.
    void CloseRain();
    void DestroyRainImmediately() { DestroyAll(); }
    /// Also forgets the tile materials.
    void ChangeSceneToClear();

    /// In place of the camera that the rain would make for itself.
    void CreateRainCamera(float fieldOfView, float nearClipPlane, float farClipPlane, float height, float rotationX,
                          float rotationY, float rotationZ);

    void SetRainArg(int groupChildCount, float speed) { SetFallingArg(groupChildCount, speed); }
    void SetSplashArg(bool open, int splash_count) { SetGroundArg(open, splash_count); }
    void SetLightScreenArg(bool open, float intervalTime, float intensity, float existTotalTime);
    void SetWindArg(bool open, float begin_speed, float max_speed, float intervalTime, float totalExistTime);
    void SetFloorWaterStrengthArg(bool open, float maxWaterStrength, float colorIntensity);

    /// Called at each strike. It is dropped when the rain ends.
    void RegisterLightSoundFunc(LuaFunction function) { m_playLightSound = std::move(function); }

    void AddTileMapMat(std::string texName, Ref<Material> material) {
        m_tileMap.Add(std::move(texName), std::move(material));
    }
    void RemoveTileMapMat(const std::string& texName) { m_tileMap.Remove(texName); }

private:
    struct LightInfo {
        bool open = true;
        float intervalTime = 20;
        float passTime = 0;
        float intensity = 2;
        float existTotalTime = 1;
        float showTime = 0;  ///< What is left of the strike being shown.
        Handle<MeshRenderer> bolt;
    };

    void DestroyAll() override;
    void OnLoaded(const WWWLoader& loader, Transform& mainCamera) override;
    float GetTilt() const override { return curAngle; }
    void OnUpdated(float deltaTime) override;
    void OnReleasing() override;

    void Strike();
    void FadeBolt(float deltaTime);

    LightInfo m_light;
    FloorWater m_tileMap;
    LuaFunction m_playLightSound;
    float curAngle = 0;  ///< It follows the wind only while that is on.
};

}  // namespace ferro
