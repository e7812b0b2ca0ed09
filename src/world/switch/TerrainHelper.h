#pragma once

#include "platform/binding/ScriptMessage.h"
#include "platform/engine/content/BackgroundLoading.h"
#include "platform/engine/scene/Behaviour.h"
#include "world/map2d/MapPaths.h"
#include "world/map2d/Scene2DLoadManager.h"
#include "world/nav/TerrainLoader.h"
#include "world/switch/SceneDownload.h"

namespace ferro {

/// The scripts' door to the terrain: the older scene change, which reports through callbacks, the files that a scene
/// needs, and the tiles and backgrounds of Scene2DLoadManager, which it also ticks.
/// The members that have no binding are reached by messages to the object "TerrainHelper".
class TerrainHelper final : public FerroBehaviour, public MapPaths {
    FERRO_OBJECT(TerrainHelper, FerroBehaviour);

public:
    /// Which files are checked besides those of AddSceneResInfo. Any other value counts as None.
    enum class ResCheckType { None = 1, CheckUI = 2, CheckAll = 3 };

    static constexpr const char* kLoadingScene = "Loading";

    /// As it was at boot.
    static inline LoadingPriority DefaultThreadPriority = LoadingPriority::Normal;

    ResCheckType checkType = ResCheckType::None;

    static TerrainHelper& GetInstance();
    /// After a scene change, which raises it.
    static void RestoreLoadingPriority();

    // The older scene change.

    void SetIs2DMap(bool flag) { is2DMap = flag; }
    /// `onConfig` is called when the map and its navigation data are in, or with true if another change begins first.
    /// A whole scene with height information reports only its stages. `onProgress` is called each frame until
    /// loadingEnd.
    void ChangeScene(std::string mapName, std::string dataName, bool noNeedHeightInfo, LuaFunction onProgress,
                     LuaFunction onConfig, LuaFunction onStage, LuaFunction onTip);
    /// From ChangeScene or UnLoadResourceInPool until loadingEnd, which only the scripts call.
    bool IsLoadingScene() const { return mIsLoadingScene; }
    void loadingEnd();
    void ChangeSceneSuccess();
    const std::string& GetNowSceneID() const { return nowSceneID; }

    void LoadLoadingScene();
    void RegisterUnLoadResCompleteCallBack(LuaFunction callback) { mUnLoadResCompleteCallBack = std::move(callback); }
    /// Only marks the start of loading and calls the registered function.
    void UnLoadResourceInPool();
    void UnLoadResourceInPoolInternal(bool needCheckLeak);

    enum class Navigation { Missing, Damaged, Used };
    /// Gives MapInstance the grids of a cached navigation file. Without one, or with a damaged one, which is logged,
    /// every cell is blocked until a good one comes, since the cells of the map before are no guide.
    Navigation UseCachedNavigation(std::string_view dataName);
    /// Blocks every cell, for a map whose navigation data could not be had.
    void BlockNavigation();
    /// The height of the terrain's collider at (x, -z), or -1.
    float GetNowPosHeight(float x, float z) const;

    // The files of a scene.

    /// It is checked before every later scene.
    void AddSceneResInfo(std::string_view resName);
    void AddPriorResInfo(std::string_view resName);
    void StartDownloadResSilence(int threadNum);
    /// Those of AddSceneResInfo, and before them the UI's outstanding ones when `checkType` says so.
    std::vector<std::string> ListSceneFiles() const;
    /// Fetches what is out of date, reporting through the functions of the last ChangeScene, and then calls back.
    void DownloadSceneRes(LuaFunction callback);
    void CheckResource(const std::vector<std::string>& resList);
    void DownloadSceneResComplete(bool result);

    // Tiles and backgrounds.

    void LoadTerrainTile(int i, int j) { Loader().LoadTerrainTile(i, j, {}); }
    /// Calls back once, when every tile of the rectangle that the map has is done with; perhaps inside this call.
    void LoadTerrainTiles(int iUpperLeft, int jUpperLeft, int iLowerRight, int jLowerRight, LuaFunction callback);
    void UnloadTerrainTile(int i, int j) { Loader().UnloadTerrainTile(i, j); }
    void SetISplitImage(bool flag) { Loader().iSplitImage = flag; }
    void EnableMeshRenderer(bool flag) { Loader().isMREnabled = flag; }
    void SetTileSize(int size) { Loader().SetTileSize(size); }
    void UnloadPreScene() { Loader().UnloadPreScene(); }
    void LoadComponentAsync() { Loader().LoadComponentAsync(); }

    Handle<GameObject> CreateBackgroundObj(std::string name, bool isDynamic) {
        return Loader().CreateBackgroundObj(std::move(name), isDynamic);
    }
    void CreateDynamicBackgroundObj(std::string name) { Loader().CreateDynamicBackgroundObj(std::move(name)); }
    void CreateMapMask(std::string name) { Loader().CreateMapMask(std::move(name)); }
    void SetBackgroundSpeed(std::string_view name, float x, float y) { Loader().SetBackgroundSpeed(name, x, y); }
    void SetBackgroundImage(Handle<GameObject> object, std::string id) {
        MapBackgrounds::SetBackgroundImage(object, std::move(id));
    }
    void RemoveBackgroundObj(Handle<GameObject> object) { Loader().RemoveBackgroundObj(*object); }
    void ObjShowForSeconds(Handle<GameObject> object, float seconds) {
        MapBackgrounds::ObjShowForSeconds(object, seconds);
    }
    Handle<GameObject> CreateMinimapGround(float width, float height, std::string_view assetsPath, std::string mapName,
                                           LuaFunction onComplete) {
        return MapBackgrounds::CreateMinimapGroundNoDecode(width, height, assetsPath, std::move(mapName),
                                                           std::move(onComplete));
    }

private:
    /// What has arrived of the running change, for OnFrame to act on.
    struct Arrivals {
        bool mLoadFerroSceneComplete = false;
        bool mLoadSceneConfigComplete = false;
        bool mLoadSceneComponentConfigComplete = false;
        bool mResDownloadFinish = false;
    };

    static Scene2DLoadManager& Loader() { return Scene2DLoadManager::GetInstance(); }

    void OnFrame() override;

    /// Loads one bundle of a 2D map. `onComplete` is skipped, and the batch released, once another change has begun.
    void LoadForChange(std::string batchName, std::string_view path,
                       void (TerrainHelper::*onComplete)(Handle<WWWLoaderBatch>));
    void LoadFerroScene();
    void LoadSceneBundle(Handle<WWWLoaderBatch> batch);
    void LoadSceneObstacleConfig();
    void ReadSceneObstacleConfig(Handle<WWWLoaderBatch> batch);
    void OnLoadSceneConfigComplete();
    void LoadSceneComponentConfig();
    void ReadSceneComponentConfig(Handle<WWWLoaderBatch> batch);
    void HandleLoadConfigCallBack();
    void LoadSceneObstacleInfo();

    void ReportDownload() const;
    void OnDownloadMessage(Handle<ScriptMessage> callback);
    void OnCheckMessage(Handle<ScriptMessage> resList);
    /// A message has one value, so these take their arguments as a list.
    void OnAlphaMessage(Handle<ScriptMessage> nameAndAlpha);
    void OnSpeedMessage(Handle<ScriptMessage> nameAndSpeeds);
    void OnImageMessage(Handle<ScriptMessage> objectAndId);

    TerrainLoader mTerrainLoader;  ///< A fresh one for each file, so that a bad one leaves no grids.
    bool is2DMap = false;
    bool mIsLoadingScene = false;
    int mChangeNumber = 0;
    Arrivals mArrived;
    std::string nowSceneID = "701";
    std::string mapDataSceneID = "701";
    float mLoadSceneBeginTime = 0;

    LuaFunction UpdateProcess;
    LuaFunction TerrianLoadConfigCallBack;
    LuaFunction NotifyProgressStage;
    LuaFunction NotifyTipsStage;
    LuaFunction TerrianLoadCallback;
    LuaFunction mUnLoadResCompleteCallBack;

    std::vector<std::string> mTmpResEnsureList;
    std::shared_ptr<const SceneDownload> mDownload;  ///< Of the running check.
    int mCheckNumber = 0;
};

}  // namespace ferro
