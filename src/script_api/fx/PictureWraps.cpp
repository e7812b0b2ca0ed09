/*
 * Exposes lighting, reflection and post-processing components to Lua. Every Register function here
 * opens one Class binding on the Lua state it is given, names FerroBehaviour as the base, and
 * chains on the entries that scripts may use. The template argument selects the C++ member and the
 * string is the key scripts look up, so the two can differ. The functions share no state and do
 * not call one another.
 */
#include "script_api/fx/PictureWraps.h"

#include "fx/lighting/ModelLight.h"
#include "fx/lighting/SceneModelLight.h"
#include "fx/post/HDRHelper.h"
#include "fx/post/LutMapping.h"
#include "fx/quality/GpuProbes.h"
#include "fx/reflection/BReflection.h"
#include "fx/reflection/WaterReflection.h"
#include "platform/binding/Class.h"

namespace ferro {

void CheckSupportStencilWrap::Register(LuaState& lua) {
    Class<CheckSupportStencil, FerroBehaviour>(lua, "CheckSupportStencil")
        .Function<&CheckSupportStencil::GetSupportStencilTest>("GetSupportStencilTest");
}

// mapLevel is backed by a getter and setter pair instead of a field, so a script assignment runs
// SetMapLevel and a read runs GetMapLevel. instance is registered read-only: scripts can fetch it,
// but this binding gives them no way to replace it.
void ModelLightWrap::Register(LuaState& lua) {
    Class<ModelLight, FerroBehaviour>(lua, "ModelLight")
        .Function<&ModelLight::Enable>("Enable")
        .Function<&ModelLight::SetCameraOrthographicSize>("SetCameraOrthographicSize")
        .Function<&ModelLight::Clear>("Clear")
        .Function<&ModelLight::SetMainRoleTsf>("SetMainRoleTsf")
        .Variable<&ModelLight::Intensity>("Intensity")
        .Variable<&ModelLight::shadow>("shadow")
        .Variable<&ModelLight::offset>("offset")
        .Variable<&ModelLight::GetMapLevel, &ModelLight::SetMapLevel>("mapLevel")
        .ReadOnly<&ModelLight::instance>("instance");
}

// OpenAlpha has no getter here, so a script that needs its current value must remember what it
// last assigned. The other settings can be read back.
void HDRHelperWrap::Register(LuaState& lua) {
    Class<HDRHelper, FerroBehaviour>(lua, "HDRHelper")
        .Variable<&HDRHelper::lutMat>("lutMat")
        .Variable<&HDRHelper::intensity>("intensity")
        .Variable<&HDRHelper::threshold>("threshold")
        .Variable<&HDRHelper::softKnee>("softKnee")
        .Variable<&HDRHelper::diffusion>("diffusion")
        .Variable<&HDRHelper::anamorphicRatio>("anamorphicRatio")
        .Variable<&HDRHelper::postExposure>("postExposure")
        .Variable<&HDRHelper::OpenBloom>("OpenBloom")
        .Variable<&HDRHelper::OpenLut>("OpenLut")
        .Variable<&HDRHelper::OpenLinear>("OpenLinear")
        .WriteOnly<&HDRHelper::OpenAlpha>("OpenAlpha")
        .Variable<&HDRHelper::UseHDR>("UseHDR");
}

void SceneModelLightWrap::Register(LuaState& lua) {
    Class<SceneModelLight, FerroBehaviour>(lua, "SceneModelLight")
        .Function<&SceneModelLight::Reset>("Reset")
        .Variable<&SceneModelLight::shadowColor>("shadowColor")
        .Variable<&SceneModelLight::shadowHeight>("shadowHeight");
}

// No member is chained on, so this registers the type name and its base without adding entries of
// its own.
void SceneModelPointLightWrap::Register(LuaState& lua) {
    Class<SceneModelPointLight, FerroBehaviour>(lua, "SceneModelPointLight");
}

void BReflectionWrap::Register(LuaState& lua) {
    Class<BReflection, FerroBehaviour>(lua, "BReflection").Variable<&BReflection::openReflection>("openReflection");
}

void WaterReflectionWrap::Register(LuaState& lua) {
    Class<WaterReflection, FerroBehaviour>(lua, "WaterReflection")
        .Variable<&WaterReflection::textureSize>("textureSize")
        .Variable<&WaterReflection::clipPlaneOffset>("clipPlaneOffset")
        .Variable<&WaterReflection::reflectLayers>("reflectLayers")
        .Variable<&WaterReflection::currentCamera>("currentCamera");
}

// Several keys match those of HDRHelper but bind LutMapping's own members. Lua keys are
// case-sensitive: the bloom switch is openBloom here and OpenBloom on HDRHelper.
void LutMappingWrap::Register(LuaState& lua) {
    Class<LutMapping, FerroBehaviour>(lua, "LutMapping")
        .Variable<&LutMapping::openBloom>("openBloom")
        .Variable<&LutMapping::intensity>("intensity")
        .Variable<&LutMapping::threshold>("threshold")
        .Variable<&LutMapping::softKnee>("softKnee")
        .Variable<&LutMapping::diffusion>("diffusion")
        .Variable<&LutMapping::anamorphicRatio>("anamorphicRatio")
        .Variable<&LutMapping::doHdr>("doHdr");
}

}  // namespace ferro
