/*
 * Runs effects that stand alone in the scene. Create rents an effect object and registers the
 * record with FxManager, whose updates then deliver the callbacks, start playback and act on the
 * time-out. End gives the effect object back, calls the destroy callback and only then retires the
 * record. Callbacks can end or reuse this same record, so members are emptied before a call and
 * End and Update check the state after it.
 */
#include "fx/effects/SceneFx.h"

#include "core/CommonConst.h"
#include "fx/effects/FxManager.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

constexpr int kMinEffects = 5;
constexpr int kShrinkPoint = 40;

}  // namespace

std::shared_ptr<SceneFxBuildInfo> SceneFx::mSceneBuildInfo = std::make_shared<SceneFxBuildInfo>();

CSceneFxManager& CSceneFxManager::GetInstance() {
    return Immortal<CSceneFxManager>();
}

FxOwnerPool<SceneFx>& CSceneFxManager::SharedPool() {
    // Never deleted, so no destructor runs at exit while other statics may still use the pool.
    static auto& pool = *new FxOwnerPool<SceneFx>(kMinEffects, kShrinkPoint);
    return pool;
}

void SceneFx::Create(const SceneFxBuildInfo& info) {
    ReturnFX();
    ForgetProgress();
    mDestroyLuaCB = info.destroyCallBack;
    mSuccCallBack = info.mSuccessCallBack;
    FxType = info.fxType;

    FxManager& manager = FxManager::GetInstance();
    FX = manager.CreateParticleInstance(info.fxName.value_or(""), info.spawnPos, info.fxWeight, info.sucCallBack,
                                        info.forceCreate, info.hideFxStrategy);
    if (!FX) return;
    FX->SetLayer(CommonConst::SceneEffectLayer);
    FX->SetForceLoop(FxType == SceneFxType::PlayLoop);
    manager.AddSceneFx(std::static_pointer_cast<SceneFx>(shared_from_this()));
}

void SceneFx::Update() {
    if (!IsReady()) return;
    // The flag is set before the call, so a nested update cannot call back twice. After a false
    // result the next update finds it set and goes on to Play.
    if (!std::exchange(mHasCalledLuaCB, true) && !CallBack()) return;
    if (FX->IsHide()) return;
    if (!mIsPlaying) Play();
    if (!IsTimeOut()) return;

    if (FxType == SceneFxType::PlayOnceHide) {
        FX->MyFxSetActive(false);
        // Makes the first update after the effect is shown again call Play, which restarts it and
        // sets a new time-out.
        mIsPlaying = false;
    } else if (FxType == SceneFxType::PlayOnceDestroy) {
        End(false);
    }
}

bool SceneFx::CallBack() {
    // The script may destroy this effect, and rent this record again for another.
    const Handle<ParticleInstance> instance = FX;
    instance->CallLuaSucCallBack();
    // Tests the instance that was called, since FX may by now be another effect's.
    if (!instance || !instance->IsInstanceObjValid()) return false;
    if (!mSuccCallBack) return true;
    // Emptied before the call, so that a callback that calls Create on this record does not lose
    // the new one.
    std::exchange(mSuccCallBack, {})(*this);
    return false;
}

void SceneFx::Play() {
    if (!FX || !FX->IsCreateComplete()) return;
    mIsPlaying = true;
    FX->Play(FxType == SceneFxType::PlayOnceHide);
    // The other types get no end time. At time 12, a life time of 3 gives 15.
    if (FxType == SceneFxType::PlayOnceDestroy || FxType == SceneFxType::PlayOnceHide)
        TimeOutDate = Time::GetTime() + FX->LifeTime();
}

void SceneFx::Destroy() {
    if (FxType != SceneFxType::PlayOnceDestroy) End(true);
}

void SceneFx::End(bool giveBack) {
    // The callback may drop the last other reference to this record.
    const std::shared_ptr<FxOwner> keptAlive = shared_from_this();
    const Handle<SceneFx> self = this;
    Clear();
    // The destroy callback may have ended this effect itself, or have started another with this record.
    if (!self || FX) return;
    if (FxManager::GetInstance().RemoveSceneFx(*this)) CSceneFxManager::GetInstance().DestroySceneFx(*this, giveBack);
}

void SceneFx::Clear() {
    // Goes back before the callback, so an FX that is set afterwards comes from a new Create.
    ReturnFX();
    if (const LuaFunction callback = std::exchange(mDestroyLuaCB, {})) callback();
}

// Unlike Clear, drops the callbacks without calling them.
void SceneFx::Reset() {
    ForgetProgress();
    mDestroyLuaCB = nullptr;
    mSuccCallBack = nullptr;
}

void SceneFx::SetPosition(Vector3 position) {
    if (FX) FX->SetPos({position.x, position.y, -position.z});
}

void SceneFx::SetLocalPosition(Vector3 position) {
    if (FX) FX->SetLocalPos(position);
}

void SceneFx::SetHideObject(bool hide) {
    if (FX) FX->SetHideObject(hide);
}

void SceneFx::SetLocalScaleForAllChild(Vector3 scale) {
    if (FX) FX->SetLocalScaleForAllChild(scale);
}

void SceneFx::Pause() {
    if (FX) FX->Pause();
}

void SceneFx::Resume() {
    if (FX) FX->Resume();
}

}  // namespace ferro
