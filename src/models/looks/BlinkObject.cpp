/*
 * Runs two short effects on a model, both by the same course. SetArg stores the model and the
 * values, SetEnable(true) starts the clock, and OnFrame writes a value into the model's render
 * property block until the time is up and it calls SetEnable(false). The first effect changes one
 * shader property, the second swaps the shader. Without a model from SetArg, SetEnable does
 * nothing.
 */
#include "models/looks/BlinkObject.h"

#include <numbers>

#include "assets/shaders/ShaderManager.h"
#include "models/ModelData.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr float kIntensityAtRest = 1;

}  // namespace

FERRO_DESCRIBE(BlinkObject) {}
FERRO_DESCRIBE(BlinkObjectRimLight) {}
FERRO_DESCRIBE(BlinkObjectCustomFrame) {}

void BlinkObject::SetArg(ModelData& model, float dur, float to) {
    modelData = model;
    duration = dur;
    toIntensity = to;
}

void BlinkObject::SetEnable(bool flag) {
    if (!modelData) return;
    accuTime = 0;
    SetEnabled(flag && modelData->MaterialHasProperty(ShaderManager::IntensityId));
    if (!flag) Show(kIntensityAtRest);
}

void BlinkObject::Clear() {
    SetEnabled(false);
    modelData = nullptr;
}

void BlinkObject::OnFrame() {
    if (!modelData) return;
    // The clock counts as radians, so with the defaults of 0.3 s and 6 the peak stays just under 1
    // + 5 * sin(0.3), about 2.48.
    Show(Lerp(kIntensityAtRest, toIntensity, std::sin(accuTime)));
    accuTime += Time::GetUnscaledDeltaTime();
    if (accuTime >= duration) SetEnable(false);
}

void BlinkObject::Show(float intensity) {
    modelData->GetRenderPropertyBlock().SetFloat(ShaderManager::IntensityId, intensity);
    modelData->SetRenderPropertyBlock();
}

void BlinkObjectRimLight::SetArg(ModelData& model, float dur, float power, Color from, Color to) {
    modelData = model;
    duration = dur;
    rimPower = power;
    srcColor = from;
    dstColor = to;
}

void BlinkObjectRimLight::SetEnable(bool flag) {
    if (!modelData) return;
    // Switching off and a missing shader both give null here. The last branch then restores the
    // look only if the model still wears the rim shader, so another shader put on since stays.
    const Ref<Shader> shader = flag ? ShaderManager::GetInstance().FindShader(shaderName) : nullptr;
    SetEnabled(bool(shader));
    if (shader) {
        // Before the change, or a model without a skin would keep the rim's materials as those to go back to.
        modelData->TrySaveRawMats();
        modelData->ChangeMaterialShader(shader);
        modelData->ChangeMaterialFloat(ShaderManager::RimPower, rimPower);
        accuTime = 0;
    } else if (modelData->GetCurrentShaderName() == shaderName) {
        modelData->SetNormalEffect();
    }
}

void BlinkObjectRimLight::Clear() {
    SetEnabled(false);
    modelData = nullptr;
}

void BlinkObjectRimLight::OnFrame() {
    if (!modelData) return;
    // Half a sine wave over the duration: at 0.15 s of 0.3 s the sine is 1 and dstColor is
    // reached, and towards the end the colour is back near srcColor.
    const Color color = Lerp(srcColor, dstColor, std::sin(accuTime * std::numbers::pi_v<float> / duration));
    modelData->GetRenderPropertyBlock().SetColor(ShaderManager::RimColorId, color);
    modelData->SetRenderPropertyBlock();
    accuTime += Time::GetUnscaledDeltaTime();
    if (accuTime >= duration) SetEnable(false);
}

}  // namespace ferro
