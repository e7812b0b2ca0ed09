#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BLog.h"

namespace ferro {

/// What a pool can hold. Its key is its own for life: assigning a fresh object to it, as a Reset may, keeps the key.
class PooledObject {
public:
    PooledObject();
    PooledObject(const PooledObject&) : PooledObject() {}
    PooledObject& operator=(const PooledObject&) { return *this; }

    /// The key by which its pool knows it.
    int GetHashCode() const { return mKey; }

private:
    int mKey;
};

/// A pooled object that is put back into its first state when it is given back.
class IPooledObjSupporter : public PooledObject {
public:
    virtual ~IPooledObjSupporter() = default;
    virtual void Reset() = 0;
};

namespace detail {

std::string PooledTypeName(const std::type_info& type);
void KeepUntilNextFrame(std::shared_ptr<void> object);

/// The rules that every pool follows. `Pointer` is how it holds and hands out a `T`. Main thread only.
template <class T, class Pointer>
class Pool {
public:
    virtual ~Pool() = default;

    /// The idle object that was given back last, else a new one; null when that cannot be made.
    virtual Pointer RentObject() {
        while (!mIdleKeyStack.empty()) {
            if (Pointer object = GetObjByKey(PopIdleKey())) return object;
        }
        return CreateOneObject();
    }

    /// Resets the object and may shrink the pool. An unknown key is ignored.
    virtual void GiveBackObject(int key) {
        if (IsIdle(key)) {
            BLog::LogWarning(
                "ObjectPool GiveBackObject failed, check object had been destroyed multiply times or not. key={0}, "
                "type={1}",
                key, TypeName());
        } else if (MakeIdle(key) && CanShrink()) {
            Shrink();
        }
    }

    /// Destroys the object, rented or idle.
    void KickOutObjectFromPool(int key) { DestroyOneObject(key); }

    /// Rented or idle; null for an unknown key.
    Pointer GetObjByKey(int key) const {
        const auto found = mObjMap.find(key);
        return found == mObjMap.end() ? Pointer() : found->second;
    }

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
    virtual Pointer Construct() = 0;
    virtual void Release(Pointer object) = 0;

    bool Fill(int minObjCount, int shrinkPoint) {
        if (std::exchange(mInited, true)) return false;
        mMinObjCount = std::max(minObjCount, 1);
        mShrinkPoint = std::max(shrinkPoint, 1);
        mObjMap.reserve(kInitialRoom);
        mIdleKeyStack.reserve(kInitialRoom);
        for (int i = 0; i < mMinObjCount; ++i) {
            if (const Pointer object = CreateOneObject()) mIdleKeyStack.push_back(KeyOf(object));
        }
        return true;
    }

    bool IsIdle(int key) const {
        return std::find(mIdleKeyStack.begin(), mIdleKeyStack.end(), key) != mIdleKeyStack.end();
    }

    bool MakeIdle(int key) {
        const Pointer object = GetObjByKey(key);
        if (!object) return false;
        mIdleKeyStack.push_back(key);
        if constexpr (std::derived_from<T, IPooledObjSupporter>) static_cast<IPooledObjSupporter&>(*object).Reset();
        return true;
    }

private:
    static constexpr size_t kInitialRoom = 64;

    static std::string TypeName() { return PooledTypeName(typeid(T)); }
    static int KeyOf(const Pointer& object) { return static_cast<const PooledObject&>(*object).GetHashCode(); }

    int PopIdleKey() {
        const int key = mIdleKeyStack.back();
        mIdleKeyStack.pop_back();
        return key;
    }

    Pointer CreateOneObject() {
        try {
            while (Pointer object = Construct()) {
                if (mObjMap.emplace(KeyOf(object), object).second) return object;
                // The counter of keys has come round to one that is still in use.
                BLog::LogWarning("{0} Warning: Created two same hashCode object, this shoudn't be happen!!! type = {1}",
                                 std::is_same_v<Pointer, std::shared_ptr<T>> ? "ObjectPool" : "FerroBehaviourPool",
                                 TypeName());
                Release(std::move(object));
            }
        } catch (const std::exception& failure) {
            PrintPoolStatus();
            BLog::LogWarning("ObjectPool: {0} create instance failed!!!!!, ex = {1}", TypeName(), failure.what());
        }
        return {};
    }

    void DestroyOneObject(int key) {
        auto entry = mObjMap.extract(key);
        if (!entry || !entry.mapped()) return;
        if constexpr (requires(T & object) { object.Dispose(); }) entry.mapped()->Dispose();
        Release(std::move(entry.mapped()));
    }

    bool mInited = false;
    int mMinObjCount = 1;
    int mShrinkPoint = 1;
    std::unordered_map<int, Pointer> mObjMap;
    /// The key of an idle object that was kicked out stays here until it is popped.
    std::vector<int> mIdleKeyStack;
};

}  // namespace detail

/// Reuses objects of a class derived from PooledObject. One that has a `Dispose` is disposed when the pool destroys it,
/// and its memory lasts until the next frame, so an object may give itself back.
template <class T>
class ObjectPool : public detail::Pool<T, std::shared_ptr<T>> {
public:
    /// Creates `minObjCount` idle objects; shrinking starts when more than `shrinkPoint` are idle. Both count as at
    /// least 1. False when it has been done before.
    bool Initialize(int minObjCount, int shrinkPoint) { return this->Fill(minObjCount, shrinkPoint); }

private:
    std::shared_ptr<T> Construct() override { return std::make_shared<T>(); }
    void Release(std::shared_ptr<T> object) override { detail::KeepUntilNextFrame(std::move(object)); }
};

}  // namespace ferro
