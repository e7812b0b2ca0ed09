#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

namespace ferro {

/// Thrown when an object is used that was never there or is gone.
class MissingObject : public std::runtime_error {
public:
    MissingObject() : std::runtime_error("the object is missing or has been destroyed") {}
};

/// Not inline, so that every `->` stays small.
[[noreturn]] void ThrowMissingObject();

/// Base of all that a Handle can point to: engine objects, and pooled records. Main thread only.
class Tracked {
public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { Retire(); }

    /// Never 0, and not given to anything else.
    int32_t GetInstanceId() const { return mId; }
    bool IsAlive() const { return mSlot != 0; }

    /// Kills every handle to this object, those of the scripts too; handles made afterwards work.
    /// A pool calls it when a record comes back, so that no old holder reaches the next renter.
    void RenewIdentity();

protected:
    Tracked() { Enlist(); }

    /// Kills every handle to this object for good.
    void Retire();

private:
    template <class T>
    friend class Handle;

    struct Slot {
        Tracked* object = nullptr;
        int32_t id = 0;
    };

    void Enlist();

    static Slot gEmptySlot;
    static Slot* gSlots;  ///< Slot 0 is always empty.

    uint32_t mSlot = 0;
    int32_t mId = 0;
};

/// A weak, checked pointer: false once its object is gone, and then `->` and `*` throw MissingObject.
/// Handles compare and hash by the object they were made for, also after its end.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (const Tracked* tracked = object) {
            mSlot = tracked->mSlot;
            mId = tracked->mId;
        }
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : mSlot(other.mSlot), mId(other.mId) {}

    explicit operator bool() const { return Find() != nullptr; }
    /// Null once the object is gone.
    T* Get() const { return static_cast<T*>(Find()); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (!object) ThrowMissingObject();
        return *object;
    }

    /// 0 for an empty handle.
    int32_t GetInstanceId() const { return mId; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.mId == b.mId; }
    /// A dead handle is false, but not equal to an empty one: test it as a boolean.
    bool operator==(std::nullptr_t) const = delete;

private:
    template <class U>
    friend class Handle;

    Tracked* Find() const {
        const Tracked::Slot& slot = Tracked::gSlots[mSlot];
        return slot.id == mId ? slot.object : nullptr;
    }

    uint32_t mSlot = 0;
    int32_t mId = 0;
};

}  // namespace ferro

template <class T>
struct std::hash<ferro::Handle<T>> {
    size_t operator()(const ferro::Handle<T>& handle) const { return static_cast<uint32_t>(handle.GetInstanceId()); }
};
