/*
 * Publishes the lighting of scene models as global shader values. The shared base sends everything
 * through Publish, while its setters store one light and send that light alone. SceneModelLight
 * derives the back light's angles from the main light whenever it publishes everything;
 * SceneModelPointLight uses the stored angles and sends its point light anew in each frame. A
 * field that is changed directly reaches the shaders only with the next call that publishes it.
 */
#include "fx/lighting/SceneModelLight.h"

#include "core/ClientRoot.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

// Shaders get the direction towards the light, against the way it shines, with a w of 0.
Vector4 TowardsLight(Quaternion rotation) {
    return {rotation * -kForward, 0};
}

}  // namespace

FERRO_DESCRIBE(SceneLightBase) {
    type.Field<&SceneLightBase::color>("color")
        .Field<&SceneLightBase::Intensity>("Intensity")
        .Field<&SceneLightBase::shadowLightEulerAngles>("shadowLightEulerAngles")
        .Field<&SceneLightBase::shadowColor>("shadowColor")
        .Field<&SceneLightBase::shadowHeight>("shadowHeight")
        .Field<&SceneLightBase::shadowFalloff>("shadowFalloff")
        .Field<&SceneLightBase::backLightEulerAngles>("backLightEulerAngles")
        .Field<&SceneLightBase::backLightColor>("backLightColor")
        .Field<&SceneLightBase::backLightIntensity>("backLightIntensity");
}

// The back light's angles are passed in because the derived classes find them differently; the
// main light's direction comes from the object's rotation.
void SceneLightBase::Publish(Vector3 backLightAngles) const {
    PublishMainLight(GetTransform().GetRotation());
    PublishBackLight(backLightAngles);
    PropertyBlock& globals = Shader::Globals();
    globals.SetVector("_BSceneShadowLightDir", TowardsLight(FromEuler(shadowLightEulerAngles)));
    globals.SetFloat("_BShadowHeight", shadowHeight);
    globals.SetColor("_BShadowColor", shadowColor);
    globals.SetFloat("_BShadowFalloff", shadowFalloff);
}

void SceneLightBase::PublishMainLight(Quaternion rotation) const {
    Shader::Globals().SetVector("_BSceneLightDir", TowardsLight(rotation));
    // The intensity is multiplied into the colour and not sent separately, so a white light at 0.5
    // arrives as half grey.
    Shader::Globals().SetColor("_BSceneLightColor", color * Intensity);
}

void SceneLightBase::PublishBackLight(Vector3 eulerAngles) const {
    Shader::Globals().SetVector("_BSceneBackLightDir", TowardsLight(FromEuler(eulerAngles)));
    Shader::Globals().SetColor("_BSceneBackLightColor", backLightColor * backLightIntensity);
}

void SceneLightBase::StoreMainLight(Vector3 eulerAngles, Color mainColor, float mainIntensity) {
    color = mainColor;
    Intensity = mainIntensity;
    PublishMainLight(FromEuler(eulerAngles));
}

// In a SceneModelLight the angles hold only until Reset, which publishes its offset from the main
// light instead; the colour and intensity remain.
void SceneLightBase::SetBackLight(Vector3 eulerAngles, Color bColor, float bIntensity) {
    backLightEulerAngles = eulerAngles;
    backLightColor = bColor;
    backLightIntensity = bIntensity;
    PublishBackLight(eulerAngles);
}

FERRO_DESCRIBE(SceneModelLight) {
    type.Field<&SceneModelLight::backLightOffsetByMainLight>("backLightOffsetByMainLight");
}

void SceneModelLight::Reset() {
    // Adds the angles axis by axis: a main light at (30, 50, 0) with the default offset gives a
    // back light at (30, 140, 0).
    Publish(GetTransform().GetEulerAngles() + backLightOffsetByMainLight);
}

void SceneModelLight::SetMainLight(Vector3 eulerAngles, Color mainColor, float mainIntensity) {
    // The object must turn too, because Reset reads the main light's direction back from it.
    GetTransform().SetEulerAngles(eulerAngles);
    StoreMainLight(eulerAngles, mainColor, mainIntensity);
}

FERRO_DESCRIBE(SceneModelPointLight) {
    type.Field<&SceneModelPointLight::pointLightRange>("pointLightRange")
        .Field<&SceneModelPointLight::pointLightColor>("pointLightColor")
        .Field<&SceneModelPointLight::pointLightIntensity>("pointLightIntensity")
        .Field<&SceneModelPointLight::pointShadowLightHeightOffset>("pointShadowLightHeightOffset");
}

void SceneModelPointLight::OnCreate() {
    Publish(backLightEulerAngles);
    // Sends the point light at once, without waiting for the first frame.
    OnFrame();
}

void SceneModelPointLight::AllReset() {
    // Set before OnCreate, whose OnFrame then evaluates the curve at 0. Until the first call here
    // the curve starts from a global time of 0.
    lastTime = ClientRoot::GlobalNowTime;
    OnCreate();
}

void SceneModelPointLight::SetMainLight(Vector3 localEulerAngles, Color mainColor, float mainIntensity) {
    GetTransform().SetLocalEulerAngles(localEulerAngles);
    StoreMainLight(localEulerAngles, mainColor, mainIntensity);
}

void SceneModelPointLight::OnFrame() {
    // Static, so that the names are turned into ids once and not in every frame.
    static const PropertyId kPlace = "_BPointLightDir", kShadowPlace = "_BPointShadowLightDir",
                            kColor = "_BPointLightColor";
    const Vector3 position = GetTransform().GetPosition();
    PropertyBlock& globals = Shader::Globals();
    // Despite the names of these two properties, they carry a position in x, y and z and the range
    // in w.
    globals.SetVector(kPlace, {position, pointLightRange});
    // The shadow is cast from a raised point: an object at (1, 0, 1) with the default offset uses
    // (1, 2, 1).
    globals.SetVector(kShadowPlace, {position + kUp * pointShadowLightHeightOffset, pointLightRange});
    // The curve runs on the seconds since the reset: reset at 10, it is evaluated at 2.5 when the
    // time is 12.5.
    globals.SetColor(kColor, pointLightColor * pointLightIntensity.Evaluate(ClientRoot::GlobalNowTime - lastTime));
}

}  // namespace ferro
