#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/base/AnimationCurve.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;
class UIWidget;

/// Curves over the seconds since the start. Any may be missing.
struct HUDCurves {
    using Curve = std::shared_ptr<AnimationCurve>;

    /// Added to the position at the start.
    Curve xoffsetCurveList, yoffsetCurveList, zoffsetCurveList;
    /// The local scale itself.
    Curve xScaleCurveList, yScaleCurveList, zScaleCurveList;
    /// Added to the Euler angles at the start.
    Curve xrotCurveList, yrotCurveList, zrotCurveList;
    /// Of the widget on the object.
    Curve alphaCurveList;
    /// Added to the orthographic size of the first camera at or below the object.
    Curve cameraScaleCurveList;
};

/// Plays curves on its object, as for a damage number that rises and fades, and then calls a script function. The
/// central panel update steps all HUD texts.
class HUDText final : public FerroBehaviour, public HUDCurves {
    FERRO_OBJECT(HUDText, FerroBehaviour);

public:
    /// Starts the object's HUD text, which is added if there is none, from the present pose with the curves it has.
    static Handle<HUDText> begin(GameObject& object);
    /// The same with other curves, whose start is shown inside the call.
    static Handle<HUDText> begin(GameObject& object, float duration, HUDCurves curves, LuaFunction callback);

    /// Steps each enabled HUD text, once for each frame of the panels.
    static void UpdateHudText();

    float duration = 3;
    /// Mirrors the horizontal offset.
    bool isSymmetricalPlay = false;
    /// Above 0: a begin without curves that interrupts the animation keeps the pose of the earlier start.
    float lerp = 0;
    // Only stored, for the scripts.
    std::string animationName;
    float animationStartTime = 0;

    /// From the pose of the last start; the callback is due again.
    void Restart();
    /// Where it is, without the callback.
    void stop() { stoped = true; }

private:
    void OnEnable() override;
    void OnStart() override { CacheAttr(false); }
    void OnDisable() override;
    void OnDestroy() override { luaCallBack = {}; }

    void CacheAttr(bool force);
    void OnUpdate();
    void Evaluate();

    LuaFunction luaCallBack;
    Handle<UIWidget> widget;
    Handle<Camera> sceneCam;

    Vector3 oriPos, oriScale, oriRot;
    float oriAlpha = 1;
    float oriCamScale = 0;
    // An axis without a curve keeps the value that it had last.
    Vector3 mOffset, mRotation, mScale{1};

    float startTime = 0;
    float lastCurveTime = 0;
    bool stoped = false;
    bool cached = false;
    int frame = -1;
};

}  // namespace ferro
