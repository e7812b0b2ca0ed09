#pragma once

#include "fx/effects/AttachFxBuildInfo.h"
#include "fx/effects/FxCarrier.h"
#include "fx/effects/FxOwner.h"

namespace ferro {

/// An effect that belongs to a model, which creates, ticks and removes it: see FxCarrier.
class AttachedFX final : public FxOwner {
public:
    using mSuccessCallBack = std::function<void(AttachedFX& fx)>;

    /// For callers that fill one record again and again. Scripts may replace it, also by none.
    static inline std::shared_ptr<AttachFxBuildInfo> mStaticBuildInfo = std::make_shared<AttachFxBuildInfo>();

    /// Called once, after the scripts' callback, by the first update that finds the effect object complete.
    mSuccessCallBack mSuccCallBack;

    /// False when no effect object was made.
    bool Create(FxCarrier& parent, const AttachFxBuildInfo& buildInfo);
    void Update();
    /// Returns the effect object.
    void Clear();
    void Reset() override;
    void Dispose() { Clear(); }

    /// The mode changes when its bone is missing, and when PartFollow lets go.
    const FxStickMode& GetStickMode() const { return StickMode; }

    /// A hidden effect does not start, and its delay stands still.
    void SetHideObject(bool hide);
    /// UserBoneNoRotation keeps the rotation that results.
    void SetRotate(Vector3 axis, float angle, Space relativeTo);
    /// See ParticleInstance.
    void SetLightningEffect(const LightningTarget& target, const LightningLook& look);

private:
    bool CreateOnBone(Instance& model, const AttachFxBuildInfo& buildInfo);
    bool CreateFX(Vector3 position, const AttachFxBuildInfo& buildInfo);
    bool Place(const AttachFxBuildInfo& buildInfo);
    void TryStartPlay();
    void Orient();
    void Play();
    void FollowModel();

    Handle<FxCarrier> mModelParent;
    TAttachedFxType mFxType = TAttachedFxType::None;
    FxStickMode StickMode;
    Vector3 Offset;
    Quaternion mFixedRotation;
    float mPlayDelay = 0;
    float mBreakTime = 0;
    bool mIsHided = false;
};

/// The pool of the attached effects.
class CAttachedFxManager {
public:
    static CAttachedFxManager& GetInstance();

    Handle<AttachedFX> CreateAttachedFx() { return mAttachedFxPool.RentObject(); }
    void DestroyAttachedFx(AttachedFX& afx, bool giveBack) { mAttachedFxPool.Remove(afx, giveBack); }

private:
    static constexpr int kMinEffects = 10;
    static constexpr int kShrinkPoint = 50;

    FxOwnerPool<AttachedFX> mAttachedFxPool{kMinEffects, kShrinkPoint};
};

}  // namespace ferro
