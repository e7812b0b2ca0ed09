#pragma once

#include "fx/effects/ParticleInstance.h"

namespace ferro {

/// What scene effects and attached effects have in common: one effect object, which they steer and time.
/// Every operation does nothing while there is none. Main thread only.
class FxOwner : public PooledRecord, public std::enable_shared_from_this<FxOwner> {
public:
    Handle<ParticleInstance> GetFX() const { return FX; }
    /// While the template is loading this is a placeholder, whose place the real object takes.
    Handle<GameObject> GetGameobject() const { return FX ? FX->InstanceObject() : nullptr; }

    /// True without an effect object, and once the game time is past the end of one that plays.
    bool IsTimeOut() const;

    void SetRotate(Vector3 axis, float angle, Space relativeTo);
    /// Of the object and of its particles.
    void SetScale(float scale);
    void SetLayer(int layer);
    void SetPlaySpeed(float speed);

protected:
    /// The effect object is the final one, and its scene object exists.
    bool IsReady() const { return FX && FX->IsCreateComplete() && FX->IsInstanceObjValid(); }
    void ReturnFX();
    void ForgetProgress();

    Handle<ParticleInstance> FX;
    float TimeOutDate = 0;
    bool mIsPlaying = false;
    bool mHasCalledLuaCB = false;
};

/// The pool of a kind of FxOwner. It shares its objects with the scripts, so one that is kicked out stays usable, as an
/// ended effect, for as long as a script holds it.
template <class T>
class FxOwnerPool final : public ObjectPool<T> {
public:
    FxOwnerPool(int minObjCount, int shrinkPoint) { this->Initialize(minObjCount, shrinkPoint); }

    /// Giving it back kills its handles, those of the scripts too.
    void Remove(T& owner, bool giveBack) {
        giveBack ? this->GiveBackObject(owner.GetHashCode()) : this->KickOutObjectFromPool(owner.GetHashCode());
    }

private:
    using Entry = typename ObjectPool<T>::Entry;

    struct Share final : Tracked {
        std::shared_ptr<T> object = std::make_shared<T>();
    };

    Entry Construct() override {
        auto share = std::make_unique<Share>();
        T* const object = share->object.get();
        mShares.emplace(object, std::move(share));
        return {object, nullptr};
    }

    void Release(Entry entry) override { Disposal::FreeAfterFrame(std::move(mShares.extract(entry.Get()).mapped())); }

    std::unordered_map<T*, std::unique_ptr<Share>> mShares;
};

}  // namespace ferro
