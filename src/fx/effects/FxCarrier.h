#pragma once

#include "core/ObjectPool.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

class AttachedFX;
class Instance;
struct AttachFxBuildInfo;

/// What effects stick to; the base of `ModelData`. It files them by type, ticks them and removes them.
class FxCarrier : public PooledRecord {
public:
    using FxList = std::vector<Handle<AttachedFX>>;

    /// The wrapper of the model's scene object; null or empty while it has none.
    virtual Instance* GetModelInstance() = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual Vector3 GetWantedEulerAngle() const = 0;
    virtual Vector3 GetWantedEulerAngleWithoutAdjustAngle() const = 0;
    virtual Handle<Transform> GetBoneByName(std::string_view name) = 0;

    /// None without a record or a name, while all effects are hidden, or when the stick mode creates nothing.
    Handle<AttachedFX> AttachFx(const AttachFxBuildInfo* buildInfo);
    /// From whichever list holds it; false when none does.
    bool RemoveStaticFx(Handle<AttachedFX> fx);
    /// For when the animation changes.
    void RemoveAnimFx() { RemoveAll(mAttachedFXListForCurrentAnim); }
    /// Must be called before the model is reset.
    void RemoveAllAttachedFX();
    void HideAllAttachedFx(bool hide);
    /// Once a frame. Scripts are called back inside, and may destroy the model.
    void UpdateAttachedFX();

    const FxList& GetCurrentAnimList() const { return mAttachedFXListForCurrentAnim; }
    const FxList& GetPlayOnceFxList() const { return mPlayOnceFx; }
    const FxList& GetStaticFxList() const { return mStaticFx; }

private:
    static void RemoveAll(FxList& list);
    static void Discard(Handle<AttachedFX> fx, bool giveBack);

    FxList mAttachedFXListForCurrentAnim;
    FxList mPlayOnceFx;
    FxList mStaticFx;
    FxList mUpdating;  ///< Kept for its memory.
};

}  // namespace ferro
