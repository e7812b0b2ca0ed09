#pragma once

#include <utility>

#include "platform/engine/scene/Object.h"

namespace ferro {

template <class T>
class Ref;

/// Base of textures, meshes, materials, clips, templates and other shared content. Made with MakeAsset and held by
/// Ref: it is destroyed at the end of the frame in which the last Ref goes, or earlier by Destroy.
class Asset : public Object {
    FERRO_OBJECT(Asset, Object);

public:
    const std::string& GetName() const override { return mName; }
    void SetName(std::string name) override { mName = std::move(name); }
    Asset* GetOwningAsset() final { return this; }

    int GetRefCount() const { return mRefCount; }

    /// A copy of the declared fields. An asset with other content overrides it.
    virtual Ref<Asset> Clone() const;

protected:
    Asset() = default;

    /// Frees what is large. The object itself stays until its last Ref goes.
    virtual void OnDestroy() {}

private:
    template <class T>
    friend class Ref;
    friend class Disposal;

    void TearDown() final;
    void Release();

    std::string mName;
    int mRefCount = 0;
    bool mNotedUnreferenced = false;
};

/// A counted pointer to an asset: false once the asset is destroyed, and then `->` and `*` throw MissingObject.
/// Main thread only, copying and dropping included.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* asset) : mAsset(asset) { Retain(); }
    Ref(T& asset) : Ref(&asset) {}
    Ref(const Ref& other) : mAsset(other.mAsset) { Retain(); }
    Ref(Ref&& other) noexcept : mAsset(std::exchange(other.mAsset, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : mAsset(other.mAsset) { Retain(); }
    ~Ref() {
        if (mAsset) mAsset->Release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(mAsset, other.mAsset);
        return *this;
    }

    explicit operator bool() const { return mAsset && mAsset->IsAlive(); }
    /// Null once the asset is destroyed.
    T* Get() const { return *this ? static_cast<T*>(mAsset) : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) ThrowMissingObject();
        return *static_cast<T*>(mAsset);
    }

    /// So that Destroy takes a Ref.
    operator Handle<Object>() const { return Handle<Object>(mAsset); }

    /// 0 for an empty Ref.
    int32_t GetInstanceId() const { return mAsset ? mAsset->GetInstanceId() : 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.mAsset == b.mAsset; }
    /// A dead Ref is false, but not equal to an empty one: test it as a boolean.
    bool operator==(std::nullptr_t) const = delete;

private:
    template <class U>
    friend class Ref;

    void Retain() {
        if (mAsset) ++mAsset->mRefCount;
    }

    Asset* mAsset = nullptr;
};

template <class T, class... Args>
Ref<T> MakeAsset(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ref<T> Cast(const Ref<U>& asset) {
    return Cast<T>(asset.Get());
}

}  // namespace ferro

template <class T>
struct std::hash<ferro::Ref<T>> {
    size_t operator()(const ferro::Ref<T>& asset) const { return static_cast<uint32_t>(asset.GetInstanceId()); }
};
