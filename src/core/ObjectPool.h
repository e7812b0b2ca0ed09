#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BLog.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Disposal.h"
#include "platform/engine/scene/Handle.h"

namespace ferro {

/// Gives an object the key by which its pool knows it. Unlike its instance id, the key lasts across rentals.
class PooledObject {
public:
    int GetHashCode() const { return mKey; }

protected:
    PooledObject();

private:
    int mKey;
};

/// A pooled object that is put back into its first state when it is given back.
class IPooledObjSupporter : public PooledObject {
public:
    virtual ~IPooledObjSupporter() = default;
    virtual void Reset() = 0;
};

/// The usual base of what an ObjectPool holds.
class PooledRecord : public Tracked, public IPooledObjSupporter {};

std::string PooledTypeName(const std::type_info& type);

/// Reuses objects that are both Tracked and a PooledObject. Main thread only.
///
/// Every handle to an object dies when it is given back, after its Reset. An object that has a `Dispose` is disposed
/// when the pool destroys it. Its memory lasts until the frame is over, so an object may give itself back.
template <class T>
class ObjectPool {
public:
    virtual ~ObjectPool() = default;

    /// Creates `minObjCount` idle objects; shrinking starts when more than `shrinkPoint` are idle. Both count as at
    /// least 1. False when it has been done before.
    bool Initialize(int minObjCount, int shrinkPoint) {
        if (std::exchange(mInited, true)) return false;
        mMinObjCount = std::max(minObjCount, 1);
        mShrinkPoint = std::max(shrinkPoint, 1);
        mObjMap.reserve(kInitialRoom);
        mIdleKeyStack.reserve(kInitialRoom);
        for (int i = 0; i < mMinObjCount; ++i) {
            if (const T* object = CreateOneObject()) mIdleKeyStack.push_back(object->GetHashCode());
        }
        return true;
    }

    /// The idle object that was given back last, else a new one; empty when that cannot be made.
    Handle<T> RentObject() {
        T* object = nullptr;
        while (!object && !mIdleKeyStack.empty()) object = Find(PopIdleKey());
        const Handle<T> rented = object ? object : CreateOneObject();
        if (rented) OnRented(*rented);
        return rented;
    }

    /// Resets the object and may shrink the pool. An unknown key is ignored.
    void GiveBackObject(int key) {
        if (IsIdle(key)) return OnGivenBackTwice(key);
        T* const object = Find(key);
        if (!object) return;

        // It joins the stack last, so that nothing its Reset calls can rent it half reset.
        mObjMap.at(key).returning = true;
        Guarded("pooled object's reset", [&] {
            if constexpr (std::derived_from<T, IPooledObjSupporter>) static_cast<IPooledObjSupporter*>(object)->Reset();
        });
        OnGivenBack(*object);
        if (!Find(key)) return;

        object->RenewIdentity();
        Entry& entry = mObjMap.at(key);
        entry.object = object;
        entry.returning = false;
        mIdleKeyStack.push_back(key);
        if (CanShrink()) Shrink();
    }

    /// Destroys the object, rented or idle.
    void KickOutObjectFromPool(int key) { DestroyOneObject(key); }
    /// Rented or idle; empty for an unknown key.
    Handle<T> GetObjByKey(int key) const { return Find(key); }

    bool CanShrink() const { return IdleObjCount() > mShrinkPoint; }

    /// Destroys idle objects until fewer than half the shrink point are idle or only the minimum is left.
    void Shrink() {
        while (!mIdleKeyStack.empty()) {
            DestroyOneObject(PopIdleKey());
            if (IdleObjCount() < mShrinkPoint / 2 || TotalObjCount() <= mMinObjCount) break;
        }
    }

    /// Destroys every object, rented ones too.
    void Dispose() {
        while (!mObjMap.empty()) DestroyOneObject(mObjMap.begin()->first);
        mIdleKeyStack.clear();
    }

    int TotalObjCount() const { return static_cast<int>(mObjMap.size()); }
    int IdleObjCount() const { return static_cast<int>(mIdleKeyStack.size()); }

    void PrintPoolStatus() const {
        BLog::Log("Object Type:{0} -> (Current:{1} /Idle:{2})", TypeName(), TotalObjCount(), IdleObjCount());
    }

protected:
    struct Entry {
        Handle<T> object;
        std::unique_ptr<T> owned;  ///< Empty for a component, which the scene owns.
        bool returning = false;

        T* Get() const { return owned ? owned.get() : object.Get(); }
    };

    virtual Entry Construct() {
        if constexpr (std::derived_from<T, Object>) {
            throw std::logic_error("a component needs a FerroBehaviourPool");
        } else {
            return {{}, std::make_unique<T>()};
        }
    }

    virtual void Release(Entry entry) {
        entry.owned->RenewIdentity();
        Disposal::FreeAfterFrame(std::move(entry.owned));
    }

    virtual void OnRented(T&) {}
    virtual void OnGivenBack(T&) {}

    virtual void OnGivenBackTwice(int key) {
        BLog::LogWarning(
            "ObjectPool GiveBackObject failed, check object had been destroyed multiply times or not. key={0}, "
            "type={1}",
            key, TypeName());
    }

private:
    static constexpr size_t kInitialRoom = 64;

    static std::string TypeName() { return PooledTypeName(typeid(T)); }

    T* Find(int key) const {
        const auto found = mObjMap.find(key);
        return found == mObjMap.end() ? nullptr : found->second.Get();
    }

    bool IsIdle(int key) const {
        const auto found = mObjMap.find(key);
        if (found != mObjMap.end() && found->second.returning) return true;
        return std::ranges::find(mIdleKeyStack, key) != mIdleKeyStack.end();
    }

    int PopIdleKey() {
        const int key = mIdleKeyStack.back();
        mIdleKeyStack.pop_back();
        return key;
    }

    T* CreateOneObject() {
        try {
            for (Entry entry = Construct(); T* const object = entry.Get(); entry = Construct()) {
                if (mObjMap.try_emplace(object->GetHashCode(), std::move(entry)).second) return object;
                // The counter of keys has come round to one that is still in use.
                BLog::LogWarning("{0} Warning: Created two same hashCode object, this shoudn't be happen!!! type = {1}",
                                 entry.owned ? "ObjectPool" : "FerroBehaviourPool", TypeName());
                Release(std::move(entry));
            }
        } catch (const std::exception& failure) {
            PrintPoolStatus();
            BLog::LogWarning("ObjectPool: {0} create instance failed!!!!!, ex = {1}", TypeName(), failure.what());
        }
        return nullptr;
    }

    void DestroyOneObject(int key) {
        auto node = mObjMap.extract(key);
        if (!node || !node.mapped().Get()) return;
        if constexpr (requires(T & object) { object.Dispose(); }) node.mapped().Get()->Dispose();
        Release(std::move(node.mapped()));
    }

    bool mInited = false;
    int mMinObjCount = 1;
    int mShrinkPoint = 1;
    std::unordered_map<int, Entry> mObjMap;
    /// The key of an idle object that was kicked out stays here until it is popped.
    std::vector<int> mIdleKeyStack;
};

}  // namespace ferro
