/*
 * Collects facts about the device and applies a quality level to the engine and the main camera.
 * Init fills the static fields that PrintDeviceInfo logs. SetPlayerQualityLevel drives the rest:
 * it clamps and stores the level, then sets the engine's level, the camera's distances and the
 * pixel light count. Support for animation from textures is a separate question, answered by a
 * probe on first use.
 */
#include "fx/quality/HardWareQuality.h"

#include "core/BLog.h"
#include "core/CommonConst.h"
#include "fx/quality/GpuProbes.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/SystemInfo.h"
#include "shell/device/TDevice.h"

namespace ferro {
namespace {

constexpr int kPlayerPixelLights = 2;

// Numbers outside the range go to the nearer end: one below Low becomes Low, and one above Movie
// becomes Movie.
HardWareQuality::QualityLevelType ClampLevel(int level) {
    using Level = HardWareQuality::QualityLevelType;
    return std::clamp(static_cast<Level>(level), Level::Low, Level::Movie);
}

// The format check comes first, as it needs no drawing. The vertex-texture probe runs before the
// switch is looked at, so its getters have had their probe even when the scripts keep the feature
// closed.
bool ProbeAnimationInstance() {
    if (!SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RgbaHalf)) {
        BLog::LogWarning("[Key-Path] : This machine not support RGBAHalf");
        return false;
    }
    CheckSupportVertTex2DLod::BeginCheckTex2DLod();
    if (!CommonConst::OpenAnimationInstance) {
        BLog::Log("[Key-Path] : Lua close AnimationInstance");
        return false;
    }
    if (!CheckSupportVertTex2DLod::GetSupportVertTex2DLodTest()) {
        BLog::LogWarning("[Key-Path] : This machine not support Vertex tex2DLod");
        return false;
    }
    BLog::Log("[Key-Path] : This machine support AnimationInstance");
    return true;
}

}  // namespace

// Must run before PrintDeviceInfo, which would otherwise log empty names and zero sizes.
void HardWareQuality::Init() {
    processorType = SystemInfo::GetProcessorType();
    deviceModel = TDevice::GetInstance().getDeviceModel();
    graphicsDeviceName = SystemInfo::GetGraphicsDeviceName();
    graphicsDeviceVersion = SystemInfo::GetGraphicsDeviceVersion();
    systemMemorySize = SystemInfo::GetMemorySize();
    graphicsMemorySize = SystemInfo::GetGraphicsMemorySize();
    supportRenderTextureARGBHalf = SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RgbaHalf);
}

void HardWareQuality::PrintDeviceInfo() {
    BLog::Log("This Device's cpuName = {0}, devcieModel = {1}, operateSystem = {2}", processorType, deviceModel,
              SystemInfo::GetOperatingSystem());
    BLog::Log("graphicsDeviceName = {0}, graphicsDeviceVersion = {1}", graphicsDeviceName, graphicsDeviceVersion);
    BLog::Log("systemMemorySize = {0}, graphicsMemorySize = {1}", systemMemorySize, graphicsMemorySize);
}

void HardWareQuality::SetFirstQualityLevel(int level) {
    mFirstQualityLevel = ClampLevel(level);
    BLog::Log("---------FirstQualityLevel: {0} -level ---------------", mFirstQualityLevel);
}

void HardWareQuality::SetPlayerQualityLevel(int level) {
    mPlayerQualityLevel = ClampLevel(level);
    BLog::Log("---------PlayerQualityLevel: {0} -level ---------------", mPlayerQualityLevel);
    // The new level is stored before the calls that apply it. The light count is set last, so that
    // it holds whatever count the engine's level brings with it.
    SetQualitySetting(static_cast<int>(mPlayerQualityLevel));
    SetCameraQuality();
    SetPixelLightCount(kPlayerPixelLights);
}

void HardWareQuality::SetQualitySetting(int level) {
    QualitySettings::SetLevel(level);
}

void HardWareQuality::SetPixelLightCount(int count) {
    QualitySettings::PixelLightCount = count;
}

// Works on the camera that is the main one at this moment; one that takes over later needs another
// call.
void HardWareQuality::SetCameraQuality() {
    const Handle<Camera> camera = Camera::GetMain();
    if (!camera) return;

    const QualityInfo& info = *GetQualityInfo();
    camera->farClip = info.mCameraClipFar;
    const std::pair<int, float> distances[] = {
        {CommonConst::TerrainLayer, info.mTerrainLayerCullDistance},
        {CommonConst::EffectLayer, info.mStaticEffectLayerCullDistance},
        {CommonConst::MonsterLayer, info.mMonsterLayerCullDistance},
        {CommonConst::NpcLayer, info.mNPCLayerCullDistance},
        {CommonConst::ItemLayer, info.mObjectLayerClipDistance},
    };
    for (const auto& [layer, distance] : distances) {
        // Layer numbers come from CommonConst, and one outside 0 to kCount - 1 is skipped rather
        // than used as an index.
        if (layer >= 0 && layer < Layers::kCount) camera->layerCullDistances[layer] = distance;
    }
}

// The static keeps the first answer for the whole process. OpenAnimationInstance therefore has to
// be set before the first call; changing it afterwards has no effect here.
bool HardWareQuality::SupportAnimationInstance() {
    static const bool bCanOpen = ProbeAnimationInstance();
    return bCanOpen;
}

}  // namespace ferro
