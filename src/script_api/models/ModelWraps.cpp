/*
 * Binds the model classes to Lua: ModelData with its large set of per-model operations, the
 * manager that creates and looks up models, and one component type. Member addresses are template
 * arguments, so removing or renaming a C++ member breaks the build here. The key strings get no
 * such check: a changed string still compiles and shows up as a missing entry when a script uses
 * it. Change a key together with the scripts that use it.
 */
#include "script_api/models/ModelWraps.h"

#include "fx/effects/AttachedFX.h"
#include "models/ModelDataManager.h"
#include "models/VisualPropertyInfo.h"
#include "models/looks/BlinkObject.h"
#include "platform/binding/Class.h"

namespace ferro {

// Two entries do not map one name to one function. The key SetPosition runs SetScriptPosition, so
// a change to what scripts get from SetPosition belongs in that member. The key SmoothDir covers
// both SmoothDir and SmoothDirToYaw through Overloads; the C++ functions carry different names
// because a member address used as a template argument has to identify a single function. A script
// therefore writes SmoothDir for either form and finds no key called SmoothDirToYaw. Spellings
// such as SetDynamicDissloveEffect are part of the script interface and must be used exactly as
// written.
void ModelDataWrap::Register(LuaState& lua) {
    Class<ModelData>(lua, "ModelData")
        .Function<&ModelData::Destroy>("Destroy")
        .Function<&ModelData::UseBackNormalRes>("UseBackNormalRes")
        .Function<&ModelData::ChangeElement>("ChangeElement")
        .Function<&ModelData::OpenOutLinePass>("OpenOutLinePass")
        .Function<&ModelData::SetAnimation>("SetAnimation")
        .Function<&ModelData::SetAnimation2>("SetAnimation2")
        .Function<&ModelData::PlayAnimation>("PlayAnimation")
        .Function<&ModelData::SetBornAnimName>("SetBornAnimName")
        .Function<&ModelData::PauseAnimation>("PauseAnimation")
        .Function<&ModelData::ResumeAnimation>("ResumeAnimation")
        .Function<&ModelData::SetAnimationSpeed>("SetAnimationSpeed")
        .Function<&ModelData::GetAnimateLength>("GetAnimateLength")
        .Function<&ModelData::RegisterAnimCallback>("RegisterAnimCallback")
        .Function<&ModelData::GetInstanceObj>("GetInstanceObj")
        .Function<&ModelData::GetTransform>("GetTransform")
        .Function<&ModelData::GetSceneKey>("GetSceneKey")
        .Function<&ModelData::GetPosition>("GetPosition")
        .Function<&ModelData::SetScriptPosition>("SetPosition")
        .Function<&ModelData::SetLocalPosition>("SetLocalPosition")
        .Function<&ModelData::SetCircleShadowOffsetPosition>("SetCircleShadowOffsetPosition")
        .Function<&ModelData::SetScale>("SetScale")
        .Function<&ModelData::SetBoundsCenter>("SetBoundsCenter")
        .Function<&ModelData::SetBoundsSize>("SetBoundsSize")
        .Function<&ModelData::SetSkinMeshRenderBounds>("SetSkinMeshRenderBounds")
        .Function<&ModelData::SetSkinMeshRenderAlwaysUpdate>("SetSkinMeshRenderAlwaysUpdate")
        .Function<&ModelData::SetSkinMeshRenderQuality>("SetSkinMeshRenderQuality")
        .Function<&ModelData::SetLayer>("SetLayer")
        .Overloads<&ModelData::SmoothDir, &ModelData::SmoothDirToYaw>("SmoothDir")
        .Function<&ModelData::ImmediateDir>("ImmediateDir")
        .Function<&ModelData::RefreshDir>("RefreshDir")
        .Function<&ModelData::SetRotateZ>("SetRotateZ")
        .Function<&ModelData::SetRotate>("SetRotate")
        .Function<&ModelData::SetRotateByEuler>("SetRotateByEuler")
        .Function<&ModelData::SetLocalRotate>("SetLocalRotate")
        .Function<&ModelData::GetForwardDir>("GetForwardDir")
        .Function<&ModelData::GetBoneByName>("GetBoneByName")
        .Function<&ModelData::SetHideObject>("SetHideObject")
        .Function<&ModelData::GetModelHeight>("GetModelHeight")
        .Function<&ModelData::SetNormalEffect>("SetNormalEffect")
        .Function<&ModelData::GetMaterials>("GetMaterials")
        .Function<&ModelData::GetCopyMaterials>("GetCopyMaterials")
        .Function<&ModelData::ChangeMaterialShader>("ChangeMaterialShader")
        .Function<&ModelData::ChangeMaterialTexture>("ChangeMaterialTexture")
        .Function<&ModelData::ChangeMaterialColor>("ChangeMaterialColor")
        .Function<&ModelData::ChangeMaterialAlpha>("ChangeMaterialAlpha")
        .Function<&ModelData::ChangeMaterialFloat>("ChangeMaterialFloat")
        .Function<&ModelData::ChangeMaterialVector>("ChangeMaterialVector")
        .Function<&ModelData::SetBlinkEffect>("SetBlinkEffect")
        .Function<&ModelData::SetBlinkEffectRimLight>("SetBlinkEffectRimLight")
        .Function<&ModelData::SetDynamicDissloveEffect>("SetDynamicDissloveEffect")
        .Function<&ModelData::OpenCircleShadow>("OpenCircleShadow")
        .Function<&ModelData::OpenMotionGhost>("OpenMotionGhost")
        .Function<&ModelData::CloseMotionGhost>("CloseMotionGhost")
        .Function<&ModelData::AttachFx>("AttachFx")
        .Function<&ModelData::RemoveStaticFx>("RemoveStaticFx")
        .Function<&ModelData::RemoveAllAttachedFX>("RemoveAllAttachedFX")
        .Function<&ModelData::HideAllAttachedFx>("HideAllAttachedFx")
        .Function<&ModelData::BindMount>("BindMount")
        .Function<&ModelData::UnBindMount>("UnBindMount")
        .Function<&ModelData::BindModel>("BindModel")
        .Function<&ModelData::UnBindModel>("UnBindModel")
        .New();
}

// Construction from Lua is routed through ModelDataManager::Create, unlike ModelData, which uses
// the plain New entry. Any setup that a script-built manager needs therefore has to be reachable
// from Create.
void ModelDataManagerWrap::Register(LuaState& lua) {
    Class<ModelDataManager>(lua, "ModelDataManager")
        .Function<&ModelDataManager::GetInstance>("GetInstance")
        .Function<&ModelDataManager::CreateModelData>("CreateModelData")
        .Function<&ModelDataManager::GetHitEntitysByScreenPos>("GetHitEntitysByScreenPos")
        .NewBy<&ModelDataManager::Create>();
}

// Registers the type with its FerroBehaviour base and no members of its own, so scripts can name
// the component but get no BlinkObjectCustomFrame fields or functions from this binding.
void BlinkObjectCustomFrameWrap::Register(LuaState& lua) {
    Class<BlinkObjectCustomFrame, FerroBehaviour>(lua, "BlinkObjectCustomFrame");
}

}  // namespace ferro
