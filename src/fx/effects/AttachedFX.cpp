/*
 * Puts an effect object on a model, starts it after a delay and keeps it in place from update to
 * update. Create copies the build info into the record, and Place chooses by stick mode whether
 * the object becomes a child of the model or a bone, or stands free in the world. Update then runs
 * the callbacks, counts the delay down, orients and plays the effect, and moves or turns it where
 * parenting alone does not do so. The record's own stick mode steers these steps and may change on
 * the way.
 */
#include "fx/effects/AttachedFX.h"

#include "core/CommonConst.h"
#include "fx/effects/FxManager.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/physics/Collider.h"

namespace ferro {

using enum FxStickMode::TStickMode;

CAttachedFxManager& CAttachedFxManager::GetInstance() {
    return Immortal<CAttachedFxManager>();
}

bool AttachedFX::Create(FxCarrier& parent, const AttachFxBuildInfo& buildInfo) {
    if (!buildInfo.StickMode) {
        BLog::LogError("AttachedFX: the effect {0} has no stick mode", buildInfo.PSName.value_or(""));
        return false;
    }
    mModelParent = parent;
    mPlayDelay = buildInfo.PlayDelay;
    mBreakTime = buildInfo.BreakTime;
    // A copy, so that scripts changing the shared record later do not move this effect, and a
    // change of mode here does not reach the record.
    StickMode = *buildInfo.StickMode;
    Offset = StickMode.Offset;
    mFxType = buildInfo.FxType;
    if (!Place(buildInfo)) return false;

    if (mFxType == TAttachedFxType::StaticFx) FX->SetForceLoop(true);
    FX->SetLayer(CommonConst::AttachEffectLayer);
    return true;
}

// Without a model object, the bone modes and BoxColiderTop fall back to a free effect at the
// model's position plus the offset, while Follow, PartFollow and FollowFixedLocalScale make none.
bool AttachedFX::Place(const AttachFxBuildInfo& buildInfo) {
    Instance* const model = mModelParent->GetModelInstance();
    const bool hasObject = model && !model->Empty();
    const auto spawn = [&] { return CreateFX(mModelParent->GetPosition() + Offset, buildInfo); };

    switch (StickMode.Mode) {
        case UserBone:
        case UserBoneNoRotation:
        case UserBoneFixedZeroRotation:
        case UserBoneNoFixedLocalScale: return hasObject ? CreateOnBone(*model, buildInfo) : spawn();
        case Follow:
        case PartFollow:
            if (hasObject && CreateFX({}, buildInfo)) FX->Parent(model->GetTransform(), Offset);
            break;
        case FollowFixedLocalScale:
            if (hasObject && CreateFX({}, buildInfo)) FX->ParentFixedScale(model->GetTransform(), Offset);
            break;
        case BoxColiderTop:
            if (!hasObject) return spawn();
            // Raises only the record's Offset, before spawn reads it: an offset of 0.5 on a
            // collider 2 high becomes 2.5. StickMode.Offset stays as given.
            if (const Handle<BoxCollider> collider = model->Boxcollider()) Offset.y += collider->GetSize().y;
            if (spawn()) FX->Parent(model->GetTransform(), Offset);
            break;
        case Spawn:
        case FollowNoRotation:
        case SpawnNoPerspective:
        case FollowNoRotationNoPerspective:
        case SpawnNoRotation:
        case FollowFixedRotaion: return spawn();
        default: break;
    }
    return static_cast<bool>(FX);
}

bool AttachedFX::CreateOnBone(Instance& model, const AttachFxBuildInfo& buildInfo) {
    const Handle<Transform> bone = model.GetBoneByName(StickMode.BoneName);
    if (!bone) {
        // The second pass through Place takes the Follow case, so this cannot repeat.
        StickMode.Mode = Follow;
        return Place(buildInfo);
    }
    if (!CreateFX(bone->GetPosition() + Offset, buildInfo)) return false;
    StickMode.Mode == UserBoneNoFixedLocalScale ? FX->Parent(bone, Offset) : FX->ParentFixedScale(bone, Offset);
    return true;
}

bool AttachedFX::CreateFX(Vector3 position, const AttachFxBuildInfo& buildInfo) {
    FX = FxManager::GetInstance().CreateParticleInstance(buildInfo.PSName.value_or(""), position, buildInfo.FxWeight,
                                                         buildInfo.SucCallBack, buildInfo.ForceCreate,
                                                         buildInfo.HideFxStrategy);
    return static_cast<bool>(FX);
}

void AttachedFX::Update() {
    if (!mModelParent || !IsReady()) return;

    // Either callback may remove this effect or its model, and rent this record again.
    const Handle<ParticleInstance> instance = FX;
    const auto goesOn = [&] { return instance && mModelParent && IsReady(); };
    if (!std::exchange(mHasCalledLuaCB, true)) FX->CallLuaSucCallBack();
    // The member is emptied before the call, so the function runs once and a Reset from within it
    // does not destroy it while it runs.
    if (goesOn() && mSuccCallBack) std::exchange(mSuccCallBack, {})(*this);
    if (!goesOn()) return;

    if (!mIsHided) TryStartPlay();
    // Also runs while the effect is hidden or still delayed, so PartFollow's time passes then too.
    FollowModel();
}

void AttachedFX::TryStartPlay() {
    if (mIsPlaying) return;
    // With a delay of 0.05 and frames of 0.02, the third update reaches -0.01 and starts the
    // effect.
    mPlayDelay -= Time::GetDeltaTime();
    if (mPlayDelay > 0) {
        if (FX->IsActive()) FX->Stop();
        return;
    }
    Orient();
    Play();
}

void AttachedFX::Orient() {
    Transform& transform = *FX->GetTransform();
    switch (StickMode.Mode) {
        case Spawn:
        case FollowNoRotation: return transform.SetEulerAngles(mModelParent->GetWantedEulerAngle());
        case SpawnNoPerspective:
        case FollowNoRotationNoPerspective:
            return transform.SetEulerAngles(mModelParent->GetWantedEulerAngleWithoutAdjustAngle());
        case UserBoneFixedZeroRotation: return transform.SetLocalRotation({});
        default: return;
    }
}

void AttachedFX::Play() {
    FX->Play(false);
    const bool timed = mFxType == TAttachedFxType::PlayOnceFx && !FX->IsUsingFakeObject();
    // What is left of the delay is the last frame's overshoot.
    TimeOutDate = timed ? Time::GetTime() + mPlayDelay + FX->LifeTime() : 0;
    mIsPlaying = true;
}

void AttachedFX::FollowModel() {
    switch (StickMode.Mode) {
        // The bone it hangs on may have turned it since the last update.
        case UserBoneNoRotation: return FX->GetTransform()->SetRotation(mFixedRotation);
        case FollowNoRotation:
        case FollowNoRotationNoPerspective:
        case FollowFixedRotaion: return FX->SetPos(mModelParent->GetPosition() + Offset);
        case PartFollow:
            mBreakTime -= Time::GetDeltaTime();
            if (mBreakTime > 0) return;
            FX->UnParent();
            // Keeps this case from running again. If the delay outlasts the break time, Orient
            // later treats the effect as Spawn.
            StickMode.Mode = Spawn;
            return;
        default: return;
    }
}

void AttachedFX::Clear() {
    if (FX) FX->UnParent();
    ReturnFX();
}

// Create sets neither the callback, the fixed rotation nor the hidden flag, so they must be
// cleared here before the record is used again.
void AttachedFX::Reset() {
    ForgetProgress();
    mSuccCallBack = nullptr;
    mModelParent = nullptr;
    mFxType = TAttachedFxType::None;
    mFixedRotation = {};
    mIsHided = false;
}

void AttachedFX::SetHideObject(bool hide) {
    mIsHided = hide;
    if (FX) FX->SetHideObject(hide);
}

void AttachedFX::SetRotate(Vector3 axis, float angle, Space relativeTo) {
    FxOwner::SetRotate(axis, angle, relativeTo);
    // Read back after the turn, since FollowModel would otherwise undo it at the next update.
    if (GetGameobject() && StickMode.Mode == UserBoneNoRotation) mFixedRotation = FX->GetTransform()->GetRotation();
}

void AttachedFX::SetLightningEffect(const LightningTarget& target, const LightningLook& look) {
    if (FX) FX->SetLightningEffect(target, look);
}

}  // namespace ferro
