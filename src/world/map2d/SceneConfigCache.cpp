/*
 * Keeps two parts for each map name, the raw obstacle bytes and the parsed placement list, which
 * are added separately and share one time of last use. Both getters go through Use, which renews
 * that time; TryClearSceneConfigCache later drops the records that were left unused too long.
 * Parts are handed out as shared pointers, so a holder keeps its data after the record is gone.
 */
#include "world/map2d/SceneConfigCache.h"

#include "assets/FerroInterfaceAdapter.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/TextAsset.h"

namespace ferro {
namespace {

std::shared_ptr<const Bytes> TakeBytes(const Ref<Bundle>& bundle, std::string_view name) {
    const Ref<TextAsset> asset = FerroInterfaceAdapter::Load<TextAsset>(bundle, name);
    if (!asset) return nullptr;
    auto bytes = std::make_shared<const Bytes>(asset->GetBytes());
    // The bytes have their own storage by now, so the asset can go.
    Resources::UnloadAsset(asset);
    return bytes;
}

}  // namespace

// A new record counts as used now, or the next clearing could take it before anyone asks.
SceneConfigCache::SceneConfigData::SceneConfigData() : lastUsedTime(Time::GetRealTime()) {}

bool SceneConfigCache::AddSceneObstacleConfigToCache(const std::string& name, const Ref<Bundle>& bundle) {
    const std::shared_ptr<const Bytes> bytes = TakeBytes(bundle, name);
    // A failed load leaves an earlier entry as it was.
    if (bytes) mRecords[name].obstacleInfo = bytes;
    return bytes != nullptr;
}

bool SceneConfigCache::AddSceneComponentConfigToCache(const std::string& name, const Ref<Bundle>& bundle) {
    // Placement lists have the same asset name in each bundle, whereas the obstacle asset is named
    // after the map.
    const std::shared_ptr<const Bytes> bytes = TakeBytes(bundle, "component_info");
    if (!bytes) return false;
    try {
        // Parsed before mRecords is touched, so an unreadable list adds no record.
        const auto list = std::make_shared<const PlacementList>(ReadPlacementList(*bytes));
        mRecords[name].componentInfo = list;
        return true;
    } catch (const DataError& failure) {
        BLog::LogError("The placement list of {0} cannot be read: {1}", name, failure.what());
        return false;
    }
}

std::shared_ptr<const Bytes> SceneConfigCache::GetSceneObstacleConfigFromCache(std::string_view name) {
    return Use(name).obstacleInfo;
}

std::shared_ptr<const PlacementList> SceneConfigCache::GetSceneComponentConfigFromCache(std::string_view name) {
    return Use(name).componentInfo;
}

SceneConfigCache::SceneConfigData SceneConfigCache::Use(std::string_view name) {
    const auto found = mRecords.find(name);
    // An unknown name gives two null parts and adds no record.
    if (found == mRecords.end()) return {};
    found->second.lastUsedTime = Time::GetRealTime();
    return found->second;
}

void SceneConfigCache::TryClearSceneConfigCache() {
    const float now = Time::GetRealTime();
    if (now - lastSceneConfigCheckTime < CommonConst::SceneConfigCheckTime) return;
    // Returns without noting the time, so once enough records are there the next call clears
    // without a further wait.
    if (std::ssize(mRecords) < CommonConst::SceneConfigMinCachecCnt) return;
    lastSceneConfigCheckTime = now;
    std::erase_if(mRecords, [now](const auto& entry) {
        return now - entry.second.lastUsedTime >= CommonConst::SceneConfigCacheTime;
    });
}

}  // namespace ferro
