/*
 * Sets up Weather for snow and passes the script's calls on to it, adding no frame work of its
 * own. OpenSnow loads the bundle, the base class builds and moves the meshes, and CloseSnow
 * switches to the release state, in which the groups fall out one by one.
 */
#include "world/weather/SnowManager.h"

#include "core/BLog.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

// In still air a group takes 3.5 seconds for the 35 units from 15 down to -20 at a speed of 10.
constexpr Weather::Kind kSnow = {
    .managerName = "GlobaSnowManagerObject",
    .batchName = "snowObject",
    .cameraName = "SnowCamera",
    .falling = {"snow", "SnowGroup", "snow_LQ", "snow", "B/Scene/Rain"},
    .ground = {"groundSnow", "groundSnow_root", "snowlie_LQ", "snowlie", "B/Scene/SnowLie"},
    .cameraX = -4000,
    .groupOffset = 35,
    .speed = 10,
    .startHeight = 15,
    .hideHeight = -20,
    .groundStagger = 1,
    .groundInterval = 10,
    .windWeakening = 0.1f,
};

}  // namespace

FERRO_DESCRIBE(SnowManager) {}

SnowManager::SnowManager() : Weather(kSnow) {}

SnowManager& SnowManager::GetInstance() {
    return FindOrCreate<SnowManager>(kSnow);
}

void SnowManager::ForceCloseSnow() {
    ForceClose(kSnow);
}

void SnowManager::OpenSnow(std::string_view bundlePath) {
    BLog::Log("OpenSnow");
    Open(bundlePath);
}

void SnowManager::CloseSnow() {
    BLog::Log("ColseSnow");
    SetState(RunState::Release);
}

void SnowManager::CreateSnowCamera(float fieldOfView, float nearClipPlane, float farClipPlane, float height,
                                   float rotationX, float rotationY, float rotationZ) {
    // The camera is destroyed when the snow ends, so the next snow needs this call again. While
    // one exists, new values are ignored.
    CreateCamera(fieldOfView, nearClipPlane, farClipPlane, height, {rotationX, rotationY, rotationZ});
}

void SnowManager::SetWindArg(bool open, float max_speed, float intervalTime, float totalExistTime) {
    // Snow has no begin speed to set; the zero stands where rain passes its own.
    m_wind.settings = {open, 0, max_speed, intervalTime, totalExistTime};
}

}  // namespace ferro
