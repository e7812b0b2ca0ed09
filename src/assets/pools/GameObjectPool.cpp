/*
 * Keeps free scene objects in one record per key and lets go of them through a callback. Each
 * record sits both in a map for lookup and in an array that gives the order of walking, so
 * AddCacheInfo and Remove change the two together. AddCache thins the keys when the total is at
 * its limit, while Update shrinks idle ones over several frames. Releases go through Shrink, whose
 * callback may change the pool, so handles are checked again after it.
 */
#include "assets/pools/GameObjectPool.h"

#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Immortal.h"
#include "shell/device/QualityRecords.h"

namespace ferro {
namespace {

constexpr int kMinRecords = 10;
constexpr int kRecordShrinkPoint = 30;
/// Up to about this many free objects, a key loses only one in a pass.
constexpr int kSpareObjects = 3;

ObjectPool<GameObjectPool::CachedObjectInfo>& Records() {
    auto& records = Immortal<ObjectPool<GameObjectPool::CachedObjectInfo>>();
    records.Initialize(kMinRecords, kRecordShrinkPoint);
    return records;
}

}  // namespace

void GameObjectPool::CachedObjectInfo::Reset() {
    Key.clear();
    mObjects.clear();
}

int GameObjectPool::CachedObjectInfo::GetShrinkSpeedByFreeCount() const {
    // With 13 free objects the surplus is 10 and the speed 5, if the cap allows it. Up to 6 free
    // the answer is 1, since 3 / 2 rounds down.
    const int surplus = GetFreeCacheCount() - kSpareObjects;
    return surplus < 2 ? 1 : std::min(surplus / 2, CommonConst::MaxGameObjectReleaseOneFrame);
}

Handle<GameObject> GameObjectPool::CachedObjectInfo::TakeOldest() {
    const Handle<GameObject> oldest = mObjects.front();
    mObjects.erase(mObjects.begin());
    return oldest;
}

GameObjectPool::GameObjectPool(ReleaseCacheHandle releaser, int maxCacheCount)
    : releaseHandle(std::move(releaser)),
      mCacheBlockMaxCount(maxCacheCount),
      mLastUpdateTime(ClientRoot::GlobalNowTime) {}

GameObjectPool::~GameObjectPool() {
    for (const Handle<CachedObjectInfo> info : poolKeyArray) Records().GiveBackObject(info->GetHashCode());
}

bool GameObjectPool::AddCache(std::string_view key, Handle<GameObject> object) {
    if (key.empty() || !object) return false;
    Handle<CachedObjectInfo> info = AddCacheInfo(key);
    if (std::ranges::find(info->mObjects, object) != info->mObjects.end()) return false;

    if (GetAllCacheCount() >= mCacheBlockMaxCount) {
        TryFixPool();
        // Asked for again, since the release callback may have cleared the key.
        info = AddCacheInfo(key);
    }
    info->mObjects.push_back(object);
    return true;
}

Handle<GameObject> GameObjectPool::TryHitCache(std::string_view key) {
    const Handle<CachedObjectInfo> info = GetCacheInfo(key);
    // A miss leaves the time alone, so Update can still drop a record that has run empty.
    if (!info || info->mObjects.empty()) return {};
    info->UpdateLastUseTime(ClientRoot::GlobalNowTime);
    return info->TakeOldest();
}

Handle<GameObjectPool::CachedObjectInfo> GameObjectPool::GetCacheInfo(std::string_view key) const {
    const auto found = pool.find(key);
    return found == pool.end() ? nullptr : found->second;
}

Handle<GameObjectPool::CachedObjectInfo> GameObjectPool::AddCacheInfo(std::string_view key) {
    Handle<CachedObjectInfo> info = GetCacheInfo(key);
    if (info || key.empty()) return info;

    info = Records().RentObject();
    info->Key = key;
    info->UpdateLastUseTime(ClientRoot::GlobalNowTime);
    pool.emplace(key, info);
    poolKeyArray.push_back(info);
    return info;
}

int GameObjectPool::GetAllCacheCount() const {
    int count = 0;
    for (const Handle<CachedObjectInfo> info : poolKeyArray) count += info->GetFreeCacheCount();
    return count;
}

void GameObjectPool::TryFixPool() {
    // The size is read anew each round because a release may remove keys. Seven free objects lose
    // two, and one or two lose none.
    for (size_t i = 0; i < poolKeyArray.size(); ++i) Shrink(poolKeyArray[i], poolKeyArray[i]->GetFreeCacheCount() / 3);
}

void GameObjectPool::ClearCacheByKey(std::string_view key) {
    if (const Handle<CachedObjectInfo> info = GetCacheInfo(key)) Remove(info);
}

void GameObjectPool::ClearAllCache() {
    while (!poolKeyArray.empty()) Remove(poolKeyArray.front());
}

void GameObjectPool::CalShrinkSpeed(std::string_view key, int objectCount) {
    const Handle<CachedObjectInfo> info = GetCacheInfo(key);
    if (objectCount == 0 || !info) return;
    // With 12 free and 5 counted the speed is 2; with 5 free and 12 counted the division gives 0,
    // raised to 1. Remove leaves the entry in place.
    const int speed = std::max(info->GetFreeCacheCount() / objectCount, 1);
    shrinkSpeed[info->Key] = std::min(speed, CommonConst::MaxGameObjectReleaseOneFrame);
}

void GameObjectPool::AddAnimClipToAllPoolGameobject(std::string_view key, const Ref<AnimationClip>& clip) {
    const Handle<CachedObjectInfo> info = GetCacheInfo(key);
    if (!info || !clip) return;

    const std::string slot = clip->GetName() + "_tmp";
    for (const Handle<GameObject> object : info->mObjects) {
        const Handle<Animator> animator = object ? object->GetComponent<Animator>() : nullptr;
        if (!animator) continue;
        if (const auto controller = Cast<OverrideController>(animator->GetController()))
            controller->SetOverride(slot, clip);
    }
}

void GameObjectPool::Update() {
    const float now = ClientRoot::GlobalNowTime;
    const QualityRecords::QualityInfo& quality = *QualityRecords::GetQualityInfo();
    // A pass that used up its budget sets mImmediateCheck, so the next call goes on without
    // waiting for the interval.
    if (!mImmediateCheck && now - mLastUpdateTime < quality.mUpdateFrequency) return;
    mImmediateCheck = false;
    mLastUpdateTime = now;

    // The idle records are gathered first, because the work below erases from poolKeyArray.
    shrinkList.clear();
    for (const Handle<CachedObjectInfo> info : poolKeyArray) {
        if (now - info->mLastUseTime >= quality.mWornTime) shrinkList.push_back(info);
    }

    int64_t requested = 0;
    for (size_t i = 0; i < shrinkList.size() && !mImmediateCheck; ++i) {
        const Handle<CachedObjectInfo> info = shrinkList[i];
        // A release for an earlier record may have removed this one.
        if (!info) continue;
        const auto speed = shrinkSpeed.find(info->Key);
        const int count =
            speed != shrinkSpeed.end() && speed->second != 0 ? speed->second : info->GetShrinkSpeedByFreeCount();
        Shrink(info, count);
        if (info && info->mObjects.empty()) Remove(info);

        // Counts what was asked for, not what was released: a record with 1 object and a speed of
        // 4 uses up 4.
        requested += count;
        mImmediateCheck = requested >= CommonConst::MaxGameObjectReleaseOneFrame;
    }
}

void GameObjectPool::Shrink(Handle<CachedObjectInfo> info, int count) {
    for (; count > 0 && info && !info->mObjects.empty(); --count) releaseHandle(info->TakeOldest());
}

// The record leaves the map and the array first, so a callback that adds to the key gets a new
// record. It goes back to the store only after Shrink has emptied it. The handle is taken by value
// because ClearAllCache passes an element of the array that is erased here.
void GameObjectPool::Remove(Handle<CachedObjectInfo> info) {
    pool.erase(info->Key);
    std::erase(poolKeyArray, info);
    Shrink(info, info->GetFreeCacheCount());
    Records().GiveBackObject(info->GetHashCode());
}

}  // namespace ferro
