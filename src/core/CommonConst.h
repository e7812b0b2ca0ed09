#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ferro {

/// The game's tunables and switches. The scripts may change most of them at any moment and to any value, so read one
/// where it is used and do not trust its range. Times are in seconds. Main thread only.
class CommonConst {
public:
    /// Looks the layer numbers up by name, once.
    static void initLayers();
    /// Takes the two addresses below from the settings "profiler_upload_url" and "launch_record_url".
    static void ReadSettings();
    /// Scripts call this; the number of decoding threads is not theirs to choose.
    static void SetDecodeTextureThreadCount(int /*count*/) {}

    // Layers: -1 until initLayers has run.
    static inline int DefaultLayer = -1;
    static inline int UILayer = -1;
    static inline int UIUpLayer = -1;
    static inline int UIDownLayer = -1;
    static inline int UIUp2Layer = -1;
    static inline int UIDown2Layer = -1;
    static inline int TerrainLayer = -1;
    static inline int UserLayer = -1;
    static inline int PlayerLayer = -1;
    static inline int MonsterLayer = -1;
    static inline int NpcLayer = -1;
    static inline int ItemLayer = -1;
    static inline int AvatarLayer = -1;
    static inline int EffectLayer = -1;
    static inline int AttachEffectLayer = -1;
    static inline int SceneEffectLayer = -1;
    static inline int AirWallLayer = -1;
    static inline int UI3DLayer = -1;
    static inline int ShadowOnlyLayer = -1;
    static inline int WaterLayer = -1;

    // Cameras draw in this order.
    static constexpr int ScrollViewCameraDepth = -10;
    static constexpr int AvatarCameraDepth = -5;
    static constexpr int MainCameraDepth = 0;
    static constexpr int PlaneShadowCameraDepth = 1;
    static constexpr int RainCameraDepth = 10;
    static constexpr int SnowCameraDepth = 10;
    static constexpr int MainUICameraDepth = 100;

    // The heights at which the strata of a 2D scene lie.
    static constexpr int StartHeight = -200;
    static constexpr int deltaHeight = 20;
    static constexpr int BackGroundHeight_1 = -180;
    static constexpr int BackGroundHeight_2 = -160;
    static constexpr int WaterShowHeight = -140;
    static constexpr int TerrainHeight = -120;
    static constexpr int WaterHeight = -100;
    static inline int ShadowHeight = -80;
    static constexpr int TerrainEffectHeight_1 = -60;
    static constexpr int TerrainEffectHeight_2 = -40;

    // How long unused model templates and model resources are kept.
    static inline float TemplateFactoryCacheTime = 60;
    static inline float FactorySubTimeAfterChangeScene = 10;
    static inline float ModelResSubTimeAfterChangeScene = 5;
    static inline float ModelResCacheTime = 60;
    static inline float ModelLeastResCacheTime = 6;
    static inline float MainRoleResExtraCacheTime = 120;
    static inline float PlayerResExtraCacheTime = 90;
    static inline float PetResExtraCacheTime = 40;
    static inline float MountResExtraCacheTime = 60;
    static inline float WingResExtraCacheTime = 60;
    static inline float SpineResCacheTime = 60;
    static inline int TemplateFactoryWarningCount = 3;

    // The caches of map tiles and scene configurations.
    static inline int SceneTileReleaseNumPerFrame = 3;
    static inline int SceneTileResMaxCacheCnt = 50;
    static inline int SceneTileResMinCacheCnt = 25;
    static inline float SceneTileResCacheTime = 30;
    static inline float SceneTileResCacheTimeWhenCacheCntReachMax = 12;
    static inline float SceneTileResCheckTime = 5;
    static inline int SceneConfigMinCachecCnt = 8;
    static inline float SceneConfigCacheTime = 1200;
    static inline float SceneConfigCheckTime = 600;

    // Budgets of loading and releasing.
    static inline int BatchCallBackCntEachFrame = 1;
    static inline int MaxConcurrentWWWCnt = 10;
    static inline int MaxHighPriConcurrentWWWCnt = 10;
    static inline int MaxOneFrameCompleteWWWCount = 1000;
    static inline int BundleDelayUnLoadFrame = 0;
    static inline int AutoHandleUnLoadUnusedAssetTime = 3000;
    static inline int TextureDecodeInThreadSizeThreshold = 129;
    static inline int MaxOneFrameDecodeTextureCount = 1;
    static inline int MaxGameObjectReleaseOneFrame = 4;
    static inline int BackGDownloadCntPerF = 10;
    static inline bool UseDefaultBackgroundLoadingPriority = true;
    static inline int BackgroundLoadingPriority = 2;
    static inline bool HandleLowMemoryWarning = true;
    static inline int HandleLowMemoryWarningInterval = 300;

    // Textures. A scale is the stored size of an image over its authored size.
    static inline bool Scene2dUseWebp = true;
    static inline bool EffectUseWebp = true;
    static inline bool UIUseWebp = true;
    static inline bool ModelUseWebp = true;
    static inline float GlobalWebpScale = 1;
    static inline float UIWebpScale = 1;
    static inline float SceneWebpScale = 1;
    static inline float FxWebpScale = 1;
    static inline float ModelWebpScale = 1;
    static inline bool ForceEffectTextureShare = true;
    static inline bool OpenDynamicIcon = false;
    static inline bool OpenScrollViewTextureAntiAliasing = false;

    // Models and scenes.
    static inline bool ModelUseEmptyDummyGameObject = true;
    static inline bool OpenAnimationInstance = false;
    static inline bool OpenAsyncLoadAnimation = true;
    static inline bool CloseModelOutLine = false;
    static inline bool Use2DHeadLight = true;
    static inline bool Enable2DMapPathAnalysis = true;
    static inline float CommonModelAnimationFadeTime = 0.3f;
    static inline float CommonCircleShadowOffsetY = -0.15f;
    /// The children of a model that its bound models hang from.
    static constexpr std::array<std::string_view, 2> ModelBindBone = {"wing", "pf"};

    // Model previews in the UI.
    static inline bool HDRAvatarUseAntiAliasing = false;
    static inline bool AvatarUseAntiAliasing = false;
    static inline bool Avatar3DCameraUse24Depth = false;
    static inline bool OpenMaxAvatarCheck = true;
    static inline int MaxAvatarCount = 6;
    static constexpr int AvatarStartXPos = -600;
    static constexpr int AvatarStartYPos = -800;
    static constexpr int AvatarDeltaPos = -60;

    // This build. Review mode lasts through ShenheEndTime, a date written as the number yyyymmdd.
    static constexpr int kBuiltEngineVersion = 137129;
    static inline int EngineVersion = kBuiltEngineVersion;
    static inline bool OpenOBB = false;
    static inline bool IsIosShenhe = false;
    static inline int ShenheEndTime = 0;
    static inline std::string PlatUrl;

    // Diagnostics.
    static inline bool OpenDebugModule = true;
    static inline bool EnableStatDebugInfo = false;
    static inline bool OpenFPSPanel = false;
    static inline bool OpenResLoadLog = false;
    static inline bool PrintWxMemory = false;
    static inline bool IsCheckProtocolAlign = false;
    static inline bool LuaObjectStatistic = false;
    static inline bool CheckAvatarLeak = true;
    static inline bool CheckScenefxLeak = true;
    static inline std::string UploadProfilerUrl = "http://127.0.0.1/profiler";
    static inline std::string CollectLaunchRecordUrl = "http://127.0.0.1/launch_record";

    // Counters that the scripts keep.
    static inline float TotalResLoadSize = 0;
    static inline int64_t TotalTime = 0;
    static inline int64_t FlyWordTime = 0;
    static inline int64_t TimerQuestTime = 0;
    static inline int64_t GameLoopTime = 0;
    static inline int64_t BattleTime = 0;
    static inline int64_t GameNetTime = 0;
    static inline int64_t EventSystemTime = 0;
    static inline int64_t LoadingTime = 0;
    static inline int64_t ChatTime = 0;
    static inline int64_t GCTime = 0;
    static inline int64_t OtherTime = 0;
};

}  // namespace ferro
