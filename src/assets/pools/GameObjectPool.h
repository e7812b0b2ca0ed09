#pragma once

#include "core/ObjectPool.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class AnimationClip;

/// Free scene objects by the key of their template, first in, first out. It neither moves nor deactivates them, and
/// it hands out one that was destroyed meanwhile as a dead handle. Main thread only.
class GameObjectPool {
public:
    /// Disposes of an object that the pool lets go. The handle may be dead.
    using ReleaseCacheHandle = std::function<void(Handle<GameObject> object)>;

    /// The free objects of one key.
    class CachedObjectInfo final : public PooledRecord {
    public:
        int GetFreeCacheCount() const { return static_cast<int>(mObjects.size()); }
        /// When the key was made or last hit.
        float GetLastUseTime() const { return mLastUseTime; }
        void UpdateLastUseTime(float time) { mLastUseTime = time; }

    private:
        friend class GameObjectPool;

        void Reset() override;
        int GetShrinkSpeedByFreeCount() const;
        Handle<GameObject> TakeOldest();

        std::string Key;
        float mLastUseTime = -1;
        std::vector<Handle<GameObject>> mObjects;  ///< Oldest first.
    };

    /// At `maxCacheCount` free objects in all, storing one more thins every key out first.
    GameObjectPool(ReleaseCacheHandle releaser, int maxCacheCount);
    GameObjectPool(const GameObjectPool&) = delete;
    /// The objects stay where they are.
    ~GameObjectPool();

    /// False without a key or an object, and for an object that the key already holds.
    bool AddCache(std::string_view key, Handle<GameObject> object);
    /// Takes the oldest free object of the key, if any, and restarts the key's idle time.
    Handle<GameObject> TryHitCache(std::string_view key);

    /// True also for a key whose objects have all been taken.
    bool IsContainCacheInfo(std::string_view key) const { return pool.contains(key); }
    Handle<CachedObjectInfo> GetCacheInfo(std::string_view key) const;
    /// Makes the record if it is missing; none for an empty key.
    Handle<CachedObjectInfo> AddCacheInfo(std::string_view key);
    int GetAllCacheCount() const;

    /// Releases the oldest third of every key.
    void TryFixPool();
    void ClearCacheByKey(std::string_view key);
    void ClearAllCache();

    /// Sets how many objects the key loses in a pass: the fewer, the more of its objects are in use.
    void CalShrinkSpeed(std::string_view key, int objectCount);
    /// Puts a clip that was loaded late into the override controllers of the key's free objects.
    void AddAnimClipToAllPoolGameobject(std::string_view key, const Ref<AnimationClip>& clip);

    /// Once a frame. Shrinks idle keys, at the pace of the quality record and a few objects a frame.
    void Update();

private:
    void Shrink(Handle<CachedObjectInfo> info, int count);
    void Remove(Handle<CachedObjectInfo> info);

    ReleaseCacheHandle releaseHandle;
    int mCacheBlockMaxCount;
    float mLastUpdateTime;
    bool mImmediateCheck = false;  ///< The last pass stopped at its budget.
    TextMap<Handle<CachedObjectInfo>> pool;
    std::vector<Handle<CachedObjectInfo>> poolKeyArray;  ///< In the order of first use.
    TextMap<int> shrinkSpeed;
    std::vector<Handle<CachedObjectInfo>> shrinkList;  ///< Kept for its memory.
};

}  // namespace ferro
