/*
 * Animates position, rotation, scale, alpha and camera size from curves over the time since a
 * start. Enabled texts stand in one process-wide list, which UpdateHudText walks; OnUpdate
 * evaluates the curves until the duration is over and then calls the script function. CacheAttr
 * records the pose that the offsets are added to, so it has to run before the first Evaluate.
 * startTime and lastCurveTime together tell how far an animation has come.
 */
#include "ui/widgets/HUDText.h"

#include "core/ClientRoot.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

using Curve = HUDCurves::Curve;

// Holds plain pointers, so OnDisable has to take each text out again. hasRemoved tells a running
// pass that the indices have shifted.
struct EnabledTexts {
    std::vector<HUDText*> sHUDTextList;
    bool hasRemoved = false;
};

/// Writes the axes that have a curve; false when none has.
bool Sample(const Curve& x, const Curve& y, const Curve& z, float time, Vector3& value) {
    if (x) value.x = x->Evaluate(time);
    if (y) value.y = y->Evaluate(time);
    if (z) value.z = z->Evaluate(time);
    return x || y || z;
}

}  // namespace

FERRO_DESCRIBE(HUDText) {
    type.Field<&HUDText::xoffsetCurveList>("xoffsetCurveList")
        .Field<&HUDText::yoffsetCurveList>("yoffsetCurveList")
        .Field<&HUDText::zoffsetCurveList>("zoffsetCurveList")
        .Field<&HUDText::xScaleCurveList>("xScaleCurveList")
        .Field<&HUDText::yScaleCurveList>("yScaleCurveList")
        .Field<&HUDText::zScaleCurveList>("zScaleCurveList")
        .Field<&HUDText::xrotCurveList>("xrotCurveList")
        .Field<&HUDText::yrotCurveList>("yrotCurveList")
        .Field<&HUDText::zrotCurveList>("zrotCurveList")
        .Field<&HUDText::alphaCurveList>("alphaCurveList")
        .Field<&HUDText::cameraScaleCurveList>("cameraScaleCurveList")
        .Field<&HUDText::duration>("duration")
        .Field<&HUDText::isSymmetricalPlay>("isSymmetricalPlay")
        .Field<&HUDText::lerp>("lerp")
        .Field<&HUDText::animationName>("animationName")
        .Field<&HUDText::animationStartTime>("animationStartTime");
}

Handle<HUDText> HUDText::begin(GameObject& object) {
    HUDText& text = *object.GetOrAddComponent<HUDText>();
    // Asked before CacheAttr, which may move startTime. With a duration of 3 and a start at 10, a
    // last evaluation at 12 gives 2 < 3, an interrupted animation, whose pose is kept if lerp is
    // above 0; one at 13.1 has run out, and the present pose is recorded.
    const bool keepsPose = text.lerp > 0 && text.lastCurveTime - text.startTime < text.duration;
    text.CacheAttr(!keepsPose);
    text.startTime = ClientRoot::GlobalNowTime;
    text.stoped = false;
    return text;
}

Handle<HUDText> HUDText::begin(GameObject& object, float duration, HUDCurves curves, LuaFunction callback) {
    HUDText& text = *object.GetOrAddComponent<HUDText>();
    text.CacheAttr(true);
    text.stoped = false;
    text.luaCallBack = std::move(callback);
    text.duration = duration;
    // Replaces the whole set, so a curve missing here also drops the one from the last run.
    static_cast<HUDCurves&>(text) = std::move(curves);
    text.Evaluate();
    return text;
}

void HUDText::OnEnable() {
    Immortal<EnabledTexts>().sHUDTextList.push_back(this);
}

void HUDText::OnDisable() {
    auto& [sHUDTextList, hasRemoved] = Immortal<EnabledTexts>();
    std::erase(sHUDTextList, this);
    hasRemoved = true;
}

void HUDText::UpdateHudText() {
    auto& [sHUDTextList, hasRemoved] = Immortal<EnabledTexts>();
    hasRemoved = false;
    // After a removal the walk starts again at 0: if the second of three leaves, the third moves
    // to index 1, and i + 1 would pass it by. Those already stepped return at once by their frame
    // number.
    for (size_t i = 0; i < sHUDTextList.size(); i = std::exchange(hasRemoved, false) ? 0 : i + 1) {
        HUDText& text = *sHUDTextList[i];
        Guarded("HUD text", [&] { text.OnUpdate(); });
    }
}

void HUDText::CacheAttr(bool force) {
    if (std::exchange(cached, true) && !force) return;
    startTime = ClientRoot::GlobalNowTime;
    oriPos = GetTransform().GetLocalPosition();
    oriScale = GetTransform().GetLocalScale();
    oriRot = GetTransform().GetLocalEulerAngles();
    widget = GetComponent<UIWidget>();
    if (widget) oriAlpha = widget->GetAlpha();
    sceneCam = GetGameObject().GetComponentInChildren<Camera>();
    if (sceneCam) oriCamScale = sceneCam->orthographicSize;
}

void HUDText::Restart() {
    CacheAttr(false);
    stoped = false;
    startTime = ClientRoot::GlobalNowTime;
    GetTransform().SetLocalPosition(oriPos);
    GetTransform().SetLocalScale(oriScale);
    if (widget) widget->SetAlpha(oriAlpha);
    if (sceneCam) sceneCam->orthographicSize = oriCamScale;
    Evaluate();
}

void HUDText::OnUpdate() {
    if (stoped || std::exchange(frame, UIPanel::currentFrame) == UIPanel::currentFrame) return;
    // The pass may come before the component's start.
    CacheAttr(false);
    // The second test gives the end one evaluation. Take a duration of 3 and steps at 2.9 and 3.2
    // seconds: at 3.2 lastCurveTime still stands at 2.9, so the curves are evaluated once past the
    // end, and the callback waits for the step after.
    if (ClientRoot::GlobalNowTime - startTime <= duration || lastCurveTime - startTime <= duration) return Evaluate();
    // First, so that the callback can begin it anew.
    stoped = true;
    luaCallBack();
}

void HUDText::Evaluate() {
    lastCurveTime = ClientRoot::GlobalNowTime;
    const float time = lastCurveTime - startTime;
    Transform& transform = GetTransform();
    if (Sample(xoffsetCurveList, yoffsetCurveList, zoffsetCurveList, time, mOffset)) {
        // Only a freshly written x is negated; without its curve mOffset.x keeps its last value
        // and would change sign with each step.
        if (isSymmetricalPlay && xoffsetCurveList) mOffset.x = -mOffset.x;
        transform.SetLocalPosition(oriPos + mOffset);
    }
    if (Sample(xrotCurveList, yrotCurveList, zrotCurveList, time, mRotation))
        transform.SetLocalEulerAngles(oriRot + mRotation);
    if (widget && alphaCurveList) widget->SetAlpha(std::max(0.f, alphaCurveList->Evaluate(time)));
    if (sceneCam && cameraScaleCurveList)
        sceneCam->orthographicSize = oriCamScale + cameraScaleCurveList->Evaluate(time);
    if (Sample(xScaleCurveList, yScaleCurveList, zScaleCurveList, time, mScale)) transform.SetLocalScale(mScale);
}

}  // namespace ferro
