/*
 * Steers and times the effect object that an owner holds by handle; giving the object back and
 * clearing the timing are separate steps, ReturnFX and ForgetProgress.
 */
#include "fx/effects/FxOwner.h"

#include "platform/engine/base/Time.h"

namespace ferro {

bool FxOwner::IsTimeOut() const {
    if (!FX) return true;
    return FX->IsCreateComplete() && mIsPlaying && Time::GetTime() > TimeOutDate;
}

void FxOwner::SetRotate(Vector3 axis, float angle, Space relativeTo) {
    if (const Handle<GameObject> object = GetGameobject())
        object->GetTransform().Rotate(AngleAxis(angle, axis), relativeTo);
}

void FxOwner::SetScale(float scale) {
    if (const Handle<GameObject> object = GetGameobject()) object->GetTransform().SetLocalScale(Vector3(scale));
    if (FX) FX->SetScale(scale);
}

void FxOwner::SetLayer(int layer) {
    if (FX) FX->SetLayer(layer);
}

void FxOwner::SetPlaySpeed(float speed) {
    if (FX) FX->SetPlaySpeed(speed);
}

void FxOwner::ReturnFX() {
    // The handle is emptied before the call, so whatever runs during the return already finds this
    // owner without an effect.
    if (const Handle<ParticleInstance> instance = std::exchange(FX, {})) instance->DestroyOrCacheObject();
}

void FxOwner::ForgetProgress() {
    TimeOutDate = 0;
    mIsPlaying = false;
    mHasCalledLuaCB = false;
}

}  // namespace ferro
