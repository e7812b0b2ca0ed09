/*
 * Holds tile materials by key and frees them some time after their tiles were given up. An entry
 * without a release time is shown; GiveUp and GiveUpAll set that time, and Take clears it.
 * TryClearTileResCache destroys expired entries in small portions spread over several calls.
 */
#include "world/map2d/TileCache.h"

#include "core/CommonConst.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/render/Texture2D.h"

namespace ferro {

TileCache::TileResCache* TileCache::Find(std::string_view key) {
    const auto found = std::ranges::find(mEntries, key, &TileResCache::key);
    return found == mEntries.end() ? nullptr : &*found;
}

Ref<Material> TileCache::Take(std::string_view key) {
    TileResCache* entry = Find(key);
    // An entry can outlive its material; it then counts as not cached, and AddTileResCache
    // replaces it.
    if (!entry || !entry->material) return {};
    entry->releaseTime.reset();
    return entry->material;
}

void TileCache::AddTileResCache(std::string key, Ref<Material> material) {
    std::erase_if(mEntries, [&](const TileResCache& entry) { return entry.key == key && !entry.material; });
    if (!Find(key)) mEntries.push_back({std::move(key), std::move(material)});
}

void TileCache::GiveUp(std::string_view key) {
    if (TileResCache* entry = Find(key)) entry->releaseTime = Time::GetRealTime();
}

void TileCache::GiveUpAll() {
    // A time-out that is already running keeps its start, whereas GiveUp starts it anew.
    for (TileResCache& entry : mEntries) entry.releaseTime = entry.releaseTime.value_or(Time::GetRealTime());
}

bool TileCache::IsShown(std::string_view key) const {
    return std::ranges::any_of(mEntries,
                               [&](const TileResCache& entry) { return entry.key == key && !entry.releaseTime; });
}

void TileCache::TryClearTileResCache() {
    if (GetCount() <= CommonConst::SceneTileResMinCacheCnt) return;
    const float now = Time::GetRealTime();
    // A full cache is cleared without waiting for the check interval, and with a time-out of its
    // own.
    const bool isFull = GetCount() >= CommonConst::SceneTileResMaxCacheCnt;
    if (!immediateCheck && !isFull && now - lastCacheTime <= CommonConst::SceneTileResCheckTime) return;
    lastCacheTime = now;
    immediateCheck = false;

    const float timeOut =
        isFull ? CommonConst::SceneTileResCacheTimeWhenCacheCntReachMax : CommonConst::SceneTileResCacheTime;
    int freed = 0;
    std::erase_if(mEntries, [&](const TileResCache& entry) {
        // During the pass immediateCheck means that the portion is used up; left set, it makes the
        // next call go on at once. With a portion of 2 and 5 expired entries, three calls free 2,
        // 2 and 1, as long as the count stays above the minimum.
        if (immediateCheck || !entry.releaseTime || now - *entry.releaseTime < timeOut) return false;
        // The tile's renderer and its masks still hold these two.
        if (entry.material) Resources::UnloadAsset(Cast<Texture2D>(entry.material->GetMainTexture()));
        DestroyImmediate(entry.material);
        immediateCheck = ++freed >= CommonConst::SceneTileReleaseNumPerFrame;
        return true;
    });
}

}  // namespace ferro
