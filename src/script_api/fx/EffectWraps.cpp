/*
 * Registers the effect classes, their build descriptions, the quality settings and the pool
 * manager with Lua. Most members are bound directly. The exception is the lightning effect: six
 * adapters turn flat script arguments into the two structures that SetLightningEffect takes, one
 * for the target and one for the look. The adapters for an even bolt pass their single width twice
 * to the tapered ones, so the look is put together in just two places.
 */
#include "script_api/fx/EffectWraps.h"

#include "fx/effects/AttachedFX.h"
#include "fx/effects/FxManager.h"
#include "fx/effects/SceneFx.h"
#include "fx/quality/HardWareQuality.h"
#include "models/PoolManager.h"
#include "platform/binding/Class.h"

namespace ferro {
namespace {

// Passed as the look by the two adapters that receive none from the script. Only segmentFactor is
// named; the other fields keep the defaults of LightningLook.
const LightningLook kLookUnchanged{.segmentFactor = 0};

// Only the target position is filled in, so the bone and offset fields keep their defaults.
void BoltToPoint(AttachedFX& fx, Vector3 point) {
    fx.SetLightningEffect({.targetPos = point}, kLookUnchanged);
}

// The look is filled by position, so these values must stay in the order in which LightningLook
// declares its fields. Both widths are floats, and swapping them would compile without a warning.
void TaperedBoltToPoint(AttachedFX& fx, Vector3 point, Color color, float startWidth, float endWidth, int segments,
                        float noise) {
    fx.SetLightningEffect({.targetPos = point}, {color, startWidth, endWidth, segments, noise});
}

// One width serves both ends: a width of 0.5 becomes a start width of 0.5 and an end width of 0.5.
void EvenBoltToPoint(AttachedFX& fx, Vector3 point, Color color, float width, int segments, float noise) {
    TaperedBoltToPoint(fx, point, color, width, width, segments, noise);
}

// Here the target is a transform plus an offset, and targetPos keeps its default.
void BoltToBone(AttachedFX& fx, Handle<Transform> bone, Vector3 offset) {
    fx.SetLightningEffect({.targetTrans = bone, .offsetPos = offset}, kLookUnchanged);
}

// Builds the same look as TaperedBoltToPoint, so a new field in LightningLook has to be added in
// both.
void TaperedBoltToBone(AttachedFX& fx, Handle<Transform> bone, Vector3 offset, Color color, float startWidth,
                       float endWidth, int segments, float noise) {
    fx.SetLightningEffect({.targetTrans = bone, .offsetPos = offset}, {color, startWidth, endWidth, segments, noise});
}

// Hands its single width on twice, as EvenBoltToPoint does.
void EvenBoltToBone(AttachedFX& fx, Handle<Transform> bone, Vector3 offset, Color color, float width, int segments,
                    float noise) {
    TaperedBoltToBone(fx, bone, offset, color, width, width, segments, noise);
}

// Packs three numbers into a vector, so scripts need not create one just to move an effect.
void SetPositionByNumbers(SceneFx& fx, float x, float y, float z) {
    fx.SetPosition({x, y, z});
}

}  // namespace

void FxStickModeWrap::Register(LuaState& lua) {
    Class<FxStickMode>(lua, "FxStickMode").Function<&FxStickMode::Set>("Set").New();
}

void HardWareQualityWrap::Register(LuaState& lua) {
    // All three quality levels have a setter of their own, while GetQualityInfo is the one
    // function bound for reading. The two processor values are bound as variables, so a script can
    // overwrite them as well as read them.
    Class<HardWareQuality>(lua, "HardWareQuality")
        .Function<&HardWareQuality::SetFirstQualityLevel>("SetFirstQualityLevel")
        .Function<&HardWareQuality::SetPlayerQualityLevel>("SetPlayerQualityLevel")
        .Function<&HardWareQuality::SetCameraQuality>("SetCameraQuality")
        .Function<&HardWareQuality::SetHighQualityInfo>("SetHighQualityInfo")
        .Function<&HardWareQuality::SetMediumQualityInfo>("SetMediumQualityInfo")
        .Function<&HardWareQuality::SetLowQualityInfo>("SetLowQualityInfo")
        .Function<&HardWareQuality::GetQualityInfo>("GetQualityInfo")
        .Function<&HardWareQuality::SupportAnimationInstance>("SupportAnimationInstance")
        .Variable<&HardWareQuality::cpuCores>("cpuCores")
        .Variable<&HardWareQuality::processorFreq>("processorFreq");
}

void HardWareQuality_QualityInfoWrap::Register(LuaState& lua) {
    using QualityInfo = HardWareQuality::QualityInfo;
    // The type is nested in HardWareQuality, but scripts see it as plain "QualityInfo". The
    // property strings repeat the C++ field names exactly, spelling included, and a script has to
    // use them as written here.
    Class<QualityInfo>(lua, "QualityInfo")
        .New()
        .Variable<&QualityInfo::mCameraClipFar>("mCameraClipFar")
        .Variable<&QualityInfo::mObjectLayerClipDistance>("mObjectLayerClipDistance")
        .Variable<&QualityInfo::mMonsterLayerCullDistance>("mMonsterLayerCullDistance")
        .Variable<&QualityInfo::mNPCLayerCullDistance>("mNPCLayerCullDistance")
        .Variable<&QualityInfo::mStaticEffectLayerCullDistance>("mStaticEffectLayerCullDistance")
        .Variable<&QualityInfo::mTargetFrameRate>("mTargetFrameRate")
        .Variable<&QualityInfo::mParticleBalanceCount>("mParticleBalanceCount")
        .Variable<&QualityInfo::mUpdateFrequency>("mUpdateFrequency")
        .Variable<&QualityInfo::mWornTime>("mWornTime")
        .Variable<&QualityInfo::mSceneEffectAoiRadis>("mSceneEffectAoiRadis")
        .Variable<&QualityInfo::mMemoryBaselineRatio>("mMemoryBaselineRatio")
        .Variable<&QualityInfo::mGCWeightThreshold>("mGCWeightThreshold");
}

void AttachFxBuildInfoWrap::Register(LuaState& lua) {
    // Scripts fill this description field by field, and Reset is bound so that one object can be
    // used again. The property names begin with capitals, unlike those of SceneFxBuildInfo. Lua
    // compares names exactly, so SucCallBack here and sucCallBack there cannot stand in for each
    // other.
    Class<AttachFxBuildInfo>(lua, "AttachFxBuildInfo")
        .Function<&AttachFxBuildInfo::Reset>("Reset")
        .New()
        .Variable<&AttachFxBuildInfo::PSName>("PSName")
        .Variable<&AttachFxBuildInfo::StickMode>("StickMode")
        .Variable<&AttachFxBuildInfo::FxType>("FxType")
        .Variable<&AttachFxBuildInfo::PlayDelay>("PlayDelay")
        .Variable<&AttachFxBuildInfo::SucCallBack>("SucCallBack")
        .Variable<&AttachFxBuildInfo::ForceCreate>("ForceCreate")
        .Variable<&AttachFxBuildInfo::HideFxStrategy>("HideFxStrategy")
        .Variable<&AttachFxBuildInfo::RepeatTimes>("RepeatTimes");
}

void AttachedFXWrap::Register(LuaState& lua) {
    Class<AttachedFX>(lua, "AttachedFX")
        .Function<&AttachedFX::SetRotate>("SetRotate")
        .Overloads<&BoltToPoint, &EvenBoltToPoint, &TaperedBoltToPoint, &BoltToBone, &EvenBoltToBone,
                   &TaperedBoltToBone>("SetLightningEffect")
        .Function<&AttachedFX::SetHideObject>("SetHideObject")
        .Function<&AttachedFX::GetGameobject>("GetGameobject")
        .Function<&AttachedFX::SetLayer>("SetLayer")
        .Function<&AttachedFX::SetScale>("SetScale")
        .Function<&AttachedFX::SetPlaySpeed>("SetPlaySpeed")
        .New()
        .Variable<&AttachedFX::mStaticBuildInfo>("mStaticBuildInfo");
}

void CSceneFxManagerWrap::Register(LuaState& lua) {
    // Scripts get the manager from GetInstance and create effects through it with CreateSceneFx.
    Class<CSceneFxManager>(lua, "CSceneFxManager")
        .Function<&CSceneFxManager::GetInstance>("GetInstance")
        .Function<&CSceneFxManager::CreateSceneFx>("CreateSceneFx")
        .New();
}

void FxManagerWrap::Register(LuaState& lua) {
    // Besides access to the instance, only the two preload functions are offered to scripts.
    Class<FxManager>(lua, "FxManager")
        .Function<&FxManager::GetInstance>("GetInstance")
        .Function<&FxManager::PreLoadMainRoleFxTemplate>("PreLoadMainRoleFxTemplate")
        .Function<&FxManager::PreLoadCommonFxTemplate>("PreLoadCommonFxTemplate")
        .New();
}

void SceneFxBuildInfoWrap::Register(LuaState& lua) {
    // Describes a scene effect before it is created. Unlike AttachFxBuildInfo it carries a spawn
    // position and a weight, and has a callback for destruction next to the one for success.
    Class<SceneFxBuildInfo>(lua, "SceneFxBuildInfo")
        .Function<&SceneFxBuildInfo::Reset>("Reset")
        .New()
        .Variable<&SceneFxBuildInfo::fxName>("fxName")
        .Variable<&SceneFxBuildInfo::spawnPos>("spawnPos")
        .Variable<&SceneFxBuildInfo::fxType>("fxType")
        .Variable<&SceneFxBuildInfo::fxWeight>("fxWeight")
        .Variable<&SceneFxBuildInfo::sucCallBack>("sucCallBack")
        .Variable<&SceneFxBuildInfo::destroyCallBack>("destroyCallBack")
        .Variable<&SceneFxBuildInfo::forceCreate>("forceCreate")
        .Variable<&SceneFxBuildInfo::repeatTimes>("repeatTimes")
        .Variable<&SceneFxBuildInfo::hideFxStrategy>("hideFxStrategy")
        .Variable<&SceneFxBuildInfo::isFitScale>("isFitScale");
}

void SceneFxWrap::Register(LuaState& lua) {
    // SetPosition takes either a vector or three numbers. The name mSuccessCallBack is registered
    // as a delegate constructor and not as a variable, so it makes a callback and does not read
    // one from an effect. The build description is reached through mSceneBuildInfo.
    Class<SceneFx>(lua, "SceneFx")
        .Function<&SceneFx::Destroy>("Destroy")
        .Function<&SceneFx::Create>("Create")
        .Function<&SceneFx::Play>("Play")
        .Overloads<&SceneFx::SetPosition, &SetPositionByNumbers>("SetPosition")
        .Function<&SceneFx::SetRotate>("SetRotate")
        .Function<&SceneFx::GetPosition>("GetPosition")
        .Function<&SceneFx::SetHideObject>("SetHideObject")
        .Function<&SceneFx::GetGameobject>("GetGameobject")
        .Function<&SceneFx::SetScale>("SetScale")
        .Function<&SceneFx::SetLocalScaleForAllChild>("SetLocalScaleForAllChild")
        .Function<&SceneFx::SetLayer>("SetLayer")
        .Function<&SceneFx::Pause>("Pause")
        .Function<&SceneFx::Resume>("Resume")
        .Function<&SceneFx::SetPlaySpeed>("SetPlaySpeed")
        .DelegateConstructor("mSuccessCallBack")
        .New()
        .Variable<&SceneFx::mSceneBuildInfo>("mSceneBuildInfo");
}

void PoolManagerWrap::Register(LuaState& lua) {
    // Clearing the whole cache is the only pool operation that scripts are given.
    Class<PoolManager>(lua, "PoolManager")
        .Function<&PoolManager::GetInstance>("GetInstance")
        .Function<&PoolManager::ClearAllCache>("ClearAllCache")
        .New();
}

}  // namespace ferro
