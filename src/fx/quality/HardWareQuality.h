#pragma once

#include <string>

#include "shell/device/QualityRecords.h"

namespace ferro {

/// What is known of the device, and the application of a quality level. The runtime never chooses a level: the scripts
/// do. Main thread only.
class HardWareQuality : public QualityRecords {
public:
    // Filled by Init. Memory is in megabytes.
    static inline std::string processorType;
    static inline std::string deviceModel;
    static inline std::string graphicsDeviceName;
    static inline std::string graphicsDeviceVersion;
    static inline int systemMemorySize = 0;
    static inline int graphicsMemorySize = 0;
    static inline bool supportRenderTextureARGBHalf = false;

    // Kept for the scripts.
    static inline int cpuCores = 0;
    static inline double processorFreq = 0;

    static void Init();
    static void PrintDeviceInfo();

    /// Both clamp the level. The first is only noted; the player's is applied to the engine and the main camera.
    static void SetFirstQualityLevel(int level);
    static void SetPlayerQualityLevel(int level);
    /// The engine's level alone.
    static void SetQualitySetting(int level);
    static void SetPixelLightCount(int count);
    /// Gives the main camera, if there is one, the distances of the current record.
    static void SetCameraQuality();
    /// Whether models may be animated from textures. Probed once; the answer stays.
    static bool SupportAnimationInstance();

private:
    static inline QualityLevelType mFirstQualityLevel = QualityLevelType::Low;
};

}  // namespace ferro
