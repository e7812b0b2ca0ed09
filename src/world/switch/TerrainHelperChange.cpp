/*
 * Carries a scene change from the script's request to its end. ChangeScene ends the change before
 * it, resets the shared state and either hands a whole scene to SceneLoadManager or, for a 2D map,
 * starts the scene, navigation and component loads side by side. Those three raise flags in
 * mArrived, and once all are up OnFrame calls HandleLoadConfigCallBack. Script functions may begin
 * another change from inside a callback, so mChangeNumber tells whether the work in hand is still
 * wanted. Scripts finish with ChangeSceneSuccess and loadingEnd.
 */
#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/SingleBundle.h"
#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/scene/Template.h"
#include "shell/device/TDevice.h"
#include "world/switch/SceneLoadManager.h"
#include "world/switch/TerrainHelper.h"

namespace ferro {

void TerrainHelper::ChangeScene(std::string mapName, std::string dataName, bool noNeedHeightInfo,
                                LuaFunction onProgress, LuaFunction onConfig, LuaFunction onStage, LuaFunction onTip) {
    BackgroundLoading::SetPriority(LoadingPriority::High);
    mLoadSceneBeginTime = ClientRoot::GlobalNowTime;
    BLog::Log("[key-path] [ChangeScene]Change scene begin {0} , Used Memory : {1}", mapName,
              TDevice::GetInstance().GetUsedMemory());
    const int change = ++mChangeNumber;
    // The function is taken out before it is called, so a nested ChangeScene cannot call it again.
    // The number was raised first: if this is change 5 and the function begins 6, the test below
    // sees 5 != 6 and this change gives way.
    if (mIsLoadingScene) std::exchange(TerrianLoadConfigCallBack, {})(true);
    if (change != mChangeNumber) {
        // That function has begun another, which stands.
        onConfig(true);
        return;
    }

    SceneLoadManager::GetInstance().Abandon();
    // Also lowers mLoadFerroSceneComplete, which OnFrame leaves up after parsing; left over, it
    // would let the new change parse before its scene is in.
    mArrived = {};
    mDownload = nullptr;
    mIsLoadingScene = true;
    UpdateProcess = std::move(onProgress);
    TerrianLoadConfigCallBack = std::move(onConfig);
    NotifyProgressStage = std::move(onStage);
    NotifyTipsStage = std::move(onTip);
    nowSceneID = std::move(mapName);
    mapDataSceneID = std::move(dataName);
    NotifyProgressStage("ChangerScene");
    UnLoadResourceInPoolInternal(true);
    if (change != mChangeNumber) return;  // A script has begun another.

    const Handle self(this);
    if (noNeedHeightInfo) {
        // The result is ignored, so the config function is called after a failed load too.
        SceneLoadManager::GetInstance().LoadScene(nowSceneID, [self](bool) { self->HandleLoadConfigCallBack(); });
    } else if (is2DMap) {
        Loader().ResetTileCache();
        // Must be set before the loads start, because LoadSceneBundle drops its bundle when this
        // name and nowSceneID differ.
        Loader().LoadingSceneName = nowSceneID;
        for (const auto load : {&TerrainHelper::LoadFerroScene, &TerrainHelper::LoadSceneObstacleConfig,
                                &TerrainHelper::LoadSceneComponentConfig}) {
            // A load that finds its data cached calls a script function at once, and that may
            // begin another change. The loads read the current names from the members, so going on
            // would start the new map's loads a second time.
            if (change == mChangeNumber) (this->*load)();
        }
    } else {
        NotifyTipsStage("terrain_init_config");
        if (change != mChangeNumber) return;
        SceneLoadManager::GetInstance().LoadScene(nowSceneID, [self](bool loaded) {
            if (loaded) self->NotifyProgressStage("TerrainLoadSuccess");
        });
    }
}

// The number is captured when the load starts, so a bundle asked for by change 5 is not read once
// 6 has begun. A valid batch that does reach `onComplete` is that method's to release.
void TerrainHelper::LoadForChange(std::string batchName, std::string_view path,
                                  void (TerrainHelper::*onComplete)(Handle<WWWLoaderBatch>)) {
    SingleBundle::Load(std::move(batchName), path, AssetPRI::DownloadPRI_Superlative, SingleBundle::Delivery::Immediate,
                       [self = Handle(this), change = mChangeNumber, onComplete](Handle<WWWLoaderBatch> batch) {
                           self && self->mChangeNumber == change ? (*self.*onComplete)(batch)
                                                                 : WWWLoaderBatch::Release(batch);
                       });
}

void TerrainHelper::LoadFerroScene() {
    if (nowSceneID.empty()) {
        // Nothing can come, and the change goes on without it.
        BLog::LogError("[key-path] [ChangeScene] new scene name is empty");
        mArrived.mLoadFerroSceneComplete = true;
        return;
    }
    BLog::Log("[key-path] [ChangeScene]load ferro scene prefab bundle begin {0}", nowSceneID);
    LoadForChange("SceneLoad", GetFerroScenePrefabPath(nowSceneID), &TerrainHelper::LoadSceneBundle);
}

void TerrainHelper::LoadSceneBundle(Handle<WWWLoaderBatch> batch) {
    // A bundle that failed counts as one without a root, so that the change still comes to its end.
    const bool isValid = WWWLoaderBatch::CheckBatchValid(batch);
    BLog::Log("[key-path] [ChangeScene] load ferro scene prefab bundle end");
    // The other kind of scene change has moved on to another map.
    if (Loader().LoadingSceneName != nowSceneID) {
        // The arrival flag is not raised on this way out, so OnFrame does not go on to parse for a
        // map that has been left.
        if (isValid) WWWLoaderBatch::Release(batch);
        return;
    }

    BLog::Log("[key-path] [ChangeScene] read ferro scene bundle begin {0}", nowSceneID);
    const Ref<Template> source =
        isValid ? FerroInterfaceAdapter::Load<Template>(SingleBundle::LoaderOf(batch).assetBundle(), nowSceneID)
                : nullptr;
    // The bundle is needed only to get the template out; the root below is made from `source`.
    if (isValid) WWWLoaderBatch::Release(batch);
    const Handle<GameObject> root = source ? source->Instantiate() : nullptr;
    root ? Scene2DLoadManager::PlaceSceneRoot(*root, nowSceneID)
         : BLog::LogError("The map {0} has no root", nowSceneID);
    Loader().SetCurrentSceneRootObj(root);
    // Raised before the script function is told. If that function begins another change, mArrived
    // is reset, and raising the flag afterwards would mark the new map's scene as arrived.
    mArrived.mLoadFerroSceneComplete = true;
    NotifyProgressStage("OnLoadSceneFerroComplete", 0);
    BLog::Log("[key-path] [ChangeScene] read ferro scene bundle end");
}

void TerrainHelper::LoadSceneObstacleConfig() {
    if (Loader().GetSceneObstacleConfigFromCache(mapDataSceneID)) {
        BLog::Log("[key-path] [ChangeScene]scene {0} obstacle config assetbundle already in cache, no need to load",
                  mapDataSceneID);
        // Completes inside ChangeScene itself, without a batch. An empty name takes the same way
        // out below, and is then reported as Missing when the navigation is parsed.
        return OnLoadSceneConfigComplete();
    }
    BLog::Log("[key-path] [ChangeScene]load scene obstacle config bundle begin {0}", mapDataSceneID);
    if (mapDataSceneID.empty()) return OnLoadSceneConfigComplete();
    LoadForChange("SceneConfigLoad", GetSceneObstacleConfigPath(mapDataSceneID),
                  &TerrainHelper::ReadSceneObstacleConfig);
}

void TerrainHelper::ReadSceneObstacleConfig(Handle<WWWLoaderBatch> batch) {
    // Copied because the script functions called below may begin another change and replace
    // mapDataSceneID. If this bundle is for "701" and a script moves on to "702", the data must
    // still be cached under "701".
    const std::string name = mapDataSceneID;
    const int change = mChangeNumber;
    BLog::Log("[key-path] [ChangeScene]load scene obstacle config assetbundle end");
    NotifyTipsStage("terrain_init_config");
    if (!WWWLoaderBatch::CheckBatchValid(batch)) {
        if (change == mChangeNumber) OnLoadSceneConfigComplete();
        return;
    }

    BLog::Log("[key-path] [ChangeScene]read scene obstacle config begin");
    NotifyProgressStage("CoroutineLoadSceneConfig", 0);
    // Done even when a script has just begun another change, since the data is right for its own
    // name; only the completion below depends on the change number.
    Loader().AddSceneObstacleConfigToCache(name, SingleBundle::LoaderOf(batch).assetBundle());
    BLog::Log("[key-path] [ChangeScene]read scene obstacle config: {0}", name);
    if (change == mChangeNumber) OnLoadSceneConfigComplete();
    WWWLoaderBatch::Release(batch);
    BLog::Log("[key-path] [ChangeScene]read scene obstacle config end");
}

void TerrainHelper::OnLoadSceneConfigComplete() {
    // Data that did not come is reported where it is parsed, and the change goes on without it.
    mArrived.mLoadSceneConfigComplete = true;
    // Comes after the flag, as the function may begin another change whose flags must not be
    // raised on behalf of this one.
    if (Loader().GetSceneObstacleConfigFromCache(mapDataSceneID)) NotifyProgressStage("OnLoadSceneConfigComplete", 0);
}

// Keyed by nowSceneID, while the navigation data goes by mapDataSceneID, so the two names may
// differ within one change. A cached config or an empty name counts as arrived at once, or OnFrame
// would wait for it without end.
void TerrainHelper::LoadSceneComponentConfig() {
    if (Loader().GetSceneComponentConfigFromCache(nowSceneID)) {
        BLog::Log("[key-path] [ChangeScene]scene {0} component config assetbundle already in cache, no need to load",
                  nowSceneID);
        mArrived.mLoadSceneComponentConfigComplete = true;
        return;
    }
    BLog::Log("[key-path] [ChangeScene]load scene component config assetbundle begin {0}", nowSceneID);
    if (nowSceneID.empty()) {
        mArrived.mLoadSceneComponentConfigComplete = true;
        return;
    }
    LoadForChange("SceneComponentConfigLoad", GetSceneComponentConfigPath(nowSceneID),
                  &TerrainHelper::ReadSceneComponentConfig);
}

void TerrainHelper::ReadSceneComponentConfig(Handle<WWWLoaderBatch> batch) {
    BLog::Log("[key-path] [ChangeScene]load scene component config assetbundle end");
    BLog::Log("[key-path] [ChangeScene]read scene component config begin {0}", nowSceneID);
    // LoadForChange has just compared the change numbers and no script function is called before
    // this point, so nowSceneID still names the scene of this batch.
    Loader().AddSceneComponentConfigToCache(nowSceneID, SingleBundle::LoaderOf(batch).assetBundle());
    BLog::Log("[key-path] [ChangeScene]read scene component config end");
    mArrived.mLoadSceneComponentConfigComplete = true;
    WWWLoaderBatch::Release(batch);
}

void TerrainHelper::HandleLoadConfigCallBack() {
    if (UseCachedNavigation(mapDataSceneID) == Navigation::Missing) {
        BLog::LogWarning(
            "[CSKeyPath] [HandleLoadConfigCallBack] GetSceneObstacleConfigFromCache Failed.Reason: failed to get scene "
            "data [{0}]!!",
            mapDataSceneID);
    }
    // Called without an argument, which tells the script that the change was not cut short; an
    // interrupted one gets true. The navigation grids are in place by now, so the function may use
    // them.
    std::exchange(TerrianLoadConfigCallBack, {})();
}

// Parses again after a download, which may have brought data that was absent the first time. The
// config function is not called from here.
void TerrainHelper::LoadSceneObstacleInfo() {
    if (UseCachedNavigation(mapDataSceneID) == Navigation::Missing)
        BLog::LogWarningOrError("Error: [ChangeScene] no scene map_data data {0}!!", mapDataSceneID);
}

void TerrainHelper::loadingEnd() {
    mIsLoadingScene = false;
    UpdateProcess = NotifyProgressStage = NotifyTipsStage = {};
    if (!TerrianLoadCallback) return;
    mDownload = nullptr;
    // Emptied before the call, so that a new callback set from inside it is not wiped afterwards.
    std::exchange(TerrianLoadCallback, {})(true);
}

void TerrainHelper::ChangeSceneSuccess() {
    Loader().TryClearSceneConfigCache();
    // Has to run before loadingEnd, which empties this function, or the script would miss the
    // stage.
    NotifyProgressStage("TerrainLoadSuccess");
    RestoreLoadingPriority();
    BLog::Log("[key-path][ChangeScene] Change scene end. Scene {0},  Used time : {1} , Used Memory : {2}!!!",
              nowSceneID, ClientRoot::GlobalNowTime - mLoadSceneBeginTime, TDevice::GetInstance().GetUsedMemory());
}

}  // namespace ferro
