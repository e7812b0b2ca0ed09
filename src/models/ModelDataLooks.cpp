/*
 * Puts passing visual effects on a model's object, each run by a component of its own. A setter
 * first checks that the model has what the effect needs, then gets the component through
 * FindOrAdd, which keeps it in mLooks, and hands over the arguments anew on each call.
 * StopLookComponents ends the effects together.
 */
#include "models/ModelData.h"
#include "models/looks/BlinkObject.h"
#include "models/looks/DynamicDisslove.h"
#include "models/looks/MotionGhost2.h"
#include "platform/engine/render/Renderer.h"

namespace ferro {
namespace {

/// A pooled object may have the component from an earlier model.
template <class T>
T& FindOrAdd(Handle<T>& held, const Instance& instance) {
    // The instance must hold an object by now, which is why the callers test first.
    if (!held) held = instance.InstanceObject()->GetOrAddComponent<T>();
    return *held;
}

}  // namespace

void ModelData::SetBlinkEffect(float duration, float toIntensity) {
    if (!GetSingleRender()) return;
    BlinkObject& blink = FindOrAdd(mLooks.mBlinkComponent, mInstance);
    blink.SetArg(*this, duration, toIntensity);
    blink.SetEnable(true);
}

void ModelData::SetBlinkEffectRimLight(float duration, float rimPower, Color srcColor, Color dstColor) {
    if (!GetSingleRender()) return;
    BlinkObjectRimLight& blink = FindOrAdd(mLooks.mBlinkRimLightComponent, mInstance);
    blink.SetArg(*this, duration, rimPower, srcColor, dstColor);
    blink.SetEnable(true);
}

void ModelData::SetDynamicDissloveEffect(float speed, float startValue, float endValue, Vector4 zeroPos,
                                         std::string_view matBundlePath, LuaFunction callBack) {
    // A dummy is enough here, while OpenMotionGhost wants the real object. Without any object the
    // callback is dropped uncalled.
    if (mInstance.Empty())
        return BLog::LogWarning("SetDynamicDissloveEffect: Invalid InstanceObj, sceneKey = {0}", mSceneKey);
    FindOrAdd(mLooks.mDissloveComponent, mInstance)
        .SetArg(*this, speed, startValue, endValue, zeroPos, matBundlePath, std::move(callBack));
}

void ModelData::OpenMotionGhost(bool useSoulModel, Color color, float sampleTime, float maxCount, float closeDelay) {
    if (!IsInstanceObjValid()) return;
    MotionGhost2& trail = FindOrAdd(mLooks.mGhostComponent, mInstance);
    trail.SetArg(*this, useSoulModel, color, sampleTime, maxCount, closeDelay);
    trail.Open();
}

void ModelData::CloseMotionGhost() {
    if (mLooks.mGhostComponent) mLooks.mGhostComponent->Close();
}

void ModelData::StopLookComponents() {
    // Emptying mLooks makes the next effect look for its component on the object that the model
    // has then. Only the trail is destroyed; the other components are cleared and stay on the
    // object, where GetOrAddComponent can find them again.
    const LookComponents looks = std::exchange(mLooks, {});
    // At once, since the next model may take the object and look for a trail on it within this frame.
    DestroyImmediate(looks.mGhostComponent);
    if (looks.mBlinkComponent) looks.mBlinkComponent->Clear();
    if (looks.mBlinkRimLightComponent) looks.mBlinkRimLightComponent->Clear();
    if (looks.mDissloveComponent) looks.mDissloveComponent->Clear();
}

}  // namespace ferro
