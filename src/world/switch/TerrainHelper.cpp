/*
 * Keeps the one terrain object that scripts call and message, and does its work for the frame. A
 * 2D change raises flags in mArrived, and OnFrame turns them into actions: it parses navigation
 * once the scene and both configs are in, and again when a download ends. UseCachedNavigation
 * hands the parsed grids to MapInstance, while tiles and backgrounds are passed on to
 * Scene2DLoadManager, which is ticked last in the frame.
 */
#include "world/switch/TerrainHelper.h"

#include "core/BLog.h"
#include "core/CommonConst.h"
#include "fx/sound/soundManager.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Describe.h"
#include "world/nav/MapInstance.h"
#include "world/switch/ScenePurge.h"

namespace ferro {
namespace {

// Far more than any map has; a rectangle beyond it is a mistake that would hold up the frame for ever.
constexpr double kMostTilesARequest = 1 << 16;

}  // namespace

// A message is found by its string, so one handler can serve two names: OnDownloadMessage answers
// both DownloadSceneRes and DownloadSceneResEx.
FERRO_DESCRIBE(TerrainHelper) {
    type.Message<&TerrainHelper::loadingEnd>("loadingEnd")
        .Message<&TerrainHelper::ChangeSceneSuccess>("ChangeSceneSuccess")
        .Message<&TerrainHelper::UnLoadResourceInPoolInternal>("UnLoadResourceInPoolInternal")
        .Message<&TerrainHelper::OnDownloadMessage>("DownloadSceneRes")
        .Message<&TerrainHelper::OnDownloadMessage>("DownloadSceneResEx")
        .Message<&TerrainHelper::OnCheckMessage>("CheckResource")
        .Message<&TerrainHelper::DownloadSceneResComplete>("DownloadSceneResComplete")
        .Message<&TerrainHelper::EnableMeshRenderer>("EnableMeshRenderer")
        .Message<&TerrainHelper::CreateMapMask>("CreateMapMask")
        .Message<&TerrainHelper::CreateDynamicBackgroundObj>("CreateDynamicBackgroundObj")
        .Message<&TerrainHelper::OnAlphaMessage>("SetBackgroundAlpha")
        .Message<&TerrainHelper::OnAlphaMessage>("SetDynamicBackgroundAlpha")
        .Message<&TerrainHelper::OnSpeedMessage>("SetDynamicBackgroundSpeed")
        .Message<&TerrainHelper::OnImageMessage>("SetDynamicBackgroundImage")
        .Message<&TerrainHelper::RemoveBackgroundObj>("RemoveDynamicBackgroundObj");
}

TerrainHelper& TerrainHelper::GetInstance() {
    static Handle<TerrainHelper> instance;
    if (!instance) {
        instance = GameObject::Create("TerrainHelper")->AddComponent<TerrainHelper>();
        instance->GetGameObject().KeepAcrossScenes();
    }
    return *instance;
}

void TerrainHelper::RestoreLoadingPriority() {
    BackgroundLoading::SetPriority(CommonConst::UseDefaultBackgroundLoadingPriority
                                       ? DefaultThreadPriority
                                       : LoadingPriority{CommonConst::BackgroundLoadingPriority});
}

void TerrainHelper::OnFrame() {
    if (mArrived.mLoadFerroSceneComplete && mArrived.mLoadSceneConfigComplete &&
        mArrived.mLoadSceneComponentConfigComplete) {
        BLog::Log("[key-path] [ChangeScene]all assetbundle read complete, start to parse");
        // Lowering two of the three flags is enough to keep this block from running again for the
        // same change. It is done before the callback, which may begin another change whose cached
        // configs raise flags at once.
        mArrived.mLoadSceneConfigComplete = mArrived.mLoadSceneComponentConfigComplete = false;
        if (is2DMap) HandleLoadConfigCallBack();
    }
    ReportDownload();
    if (std::exchange(mArrived.mResDownloadFinish, false)) {
        BLog::Log("[key-path] [ChangeScene]download resource in scene loading end");
        if (is2DMap) LoadSceneObstacleInfo();
    }
    // Read after the callbacks above, so a loadingEnd called from one of them stops the progress
    // calls in this same frame.
    if (mIsLoadingScene) UpdateProcess();
    Loader().Update();
}

void TerrainHelper::LoadLoadingScene() {
    BLog::Log("KeyPath: TerrainHelper load empty scene");
    SceneLoader::Load(kLoadingScene);
}

void TerrainHelper::UnLoadResourceInPool() {
    // Raised before the call, so that the script function sees loading as begun and may itself end
    // it with loadingEnd.
    mIsLoadingScene = true;
    mUnLoadResCompleteCallBack();
}

void TerrainHelper::UnLoadResourceInPoolInternal(bool needCheckLeak) {
    ScenePurge::ClearCaches();
    soundManager::GetInstance().ClearSoundCache();
    if (needCheckLeak) ScenePurge::ReportLeaks();
}

TerrainHelper::Navigation TerrainHelper::UseCachedNavigation(std::string_view dataName) {
    const std::shared_ptr<const Bytes> file =
        dataName.empty() ? nullptr : Loader().GetSceneObstacleConfigFromCache(dataName);
    mTerrainLoader = {};
    const bool isRead = file && mTerrainLoader.loadMapFile(*file);
    if (file && !isRead) BLog::LogWarning("The navigation data {0} is damaged: every cell is blocked", dataName);
    MapInstance::GetInstance().CreateZoneInfo(mTerrainLoader.m_v);
    MapInstance::GetInstance().CreateAreaNoInfo(mTerrainLoader.m_area_no);
    // A damaged file was logged above, so callers need only report Missing.
    return !file ? Navigation::Missing : isRead ? Navigation::Used : Navigation::Damaged;
}

void TerrainHelper::BlockNavigation() {
    mTerrainLoader = {};
    MapInstance::GetInstance().CreateZoneInfo(nullptr);
}

float TerrainHelper::GetNowPosHeight(float x, float z) const {
    constexpr float kReach = 500;
    // Casts straight down from 500 to -500 with z negated: for z = 30 the line stands at -30. A
    // result of -1 can also be real ground at that height.
    const auto hit = Physics::Linecast({x, kReach, -z}, {x, -kReach, -z}, Layers::MaskOf(CommonConst::TerrainLayer));
    return hit ? hit->point.y : -1;
}

void TerrainHelper::LoadTerrainTiles(int iUpperLeft, int jUpperLeft, int iLowerRight, int jLowerRight,
                                     LuaFunction callback) {
    if (iLowerRight < iUpperLeft || jLowerRight < jUpperLeft) {
        return BLog::LogError(
            "[CSKeyPath] Invalid Terrain Tile Index: vector should begin at upper-left an end in lower-right.");
    }
    // Both corners count, so (2, 3) to (4, 6) is 3 * 4 = 12 tiles. Starting from 1.0 makes the
    // sums doubles, which extreme indices cannot overflow.
    const double total = (1.0 + iLowerRight - iUpperLeft) * (1.0 + jLowerRight - jUpperLeft);
    if (total > kMostTilesARequest) return BLog::LogError("A rectangle of {0} tiles is too large to load", total);

    // The lambda is copied for the tiles, so the count is shared through a pointer: of 12 tiles,
    // the twelfth to finish makes the call.
    const auto countOne = [callback, total, done = std::make_shared<int>(0)] {
        if (++*done < total || !callback) return;
        BLog::Log("[CSKeyPath] Batch Complete:Load Terrain Tile Vector.Total Tile Num:{0}", *done);
        callback();
    };
    // The 64-bit counters let the loops end even when the last index is the largest int, where an
    // int would overflow.
    for (int64_t j = jUpperLeft; j <= jLowerRight; ++j) {
        for (int64_t i = iUpperLeft; i <= iLowerRight; ++i) {
            // A tile that the loader turns down is counted here; otherwise the total would not be
            // reached and the callback would not come.
            if (!Loader().LoadTerrainTile(static_cast<int>(i), static_cast<int>(j), countOne)) countOne();
        }
    }
}

void TerrainHelper::OnAlphaMessage(Handle<ScriptMessage> nameAndAlpha) {
    // Lua lists count from 1, so {"sky", 0.5} gives the name at 1 and the alpha at 2.
    const LuaTable arguments(ScriptMessage::ValueOf(nameAndAlpha));
    Loader().SetBackgroundAlpha(arguments[1].ToString(), arguments[2].As<float>());
}

void TerrainHelper::OnSpeedMessage(Handle<ScriptMessage> nameAndSpeeds) {
    const LuaTable arguments(ScriptMessage::ValueOf(nameAndSpeeds));
    SetBackgroundSpeed(arguments[1].ToString(), arguments[2].As<float>(), arguments[3].As<float>());
}

void TerrainHelper::OnImageMessage(Handle<ScriptMessage> objectAndId) {
    const LuaTable arguments(ScriptMessage::ValueOf(objectAndId));
    MapBackgrounds::SetDynamicBackgroundImage(arguments[1].As<Handle<GameObject>>(), arguments[2].ToString());
}

}  // namespace ferro
