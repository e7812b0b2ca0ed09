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

struct EnabledTexts {
    std::vector<HUDText*> sHUDTextList;
    bool hasRemoved = false;
};

/// Writes the axes that have a curve; false when none has.
bool Sample(const HUDText::Axes& axes, float time, Vector3& value) {
    if (axes.x) value.x = axes.x->Evaluate(time);
    if (axes.y) value.y = axes.y->Evaluate(time);
    if (axes.z) value.z = axes.z->Evaluate(time);
    return axes.x || axes.y || axes.z;
}

}  // namespace

void HUDText::Axes::Describe(FieldList<Axes>& fields) {
    fields.Field<&Axes::x>("x").Field<&Axes::y>("y").Field<&Axes::z>("z");
}

void HUDText::Curves::Describe(FieldList<Curves>& fields) {
    fields.Field<&Curves::offset>("offset")
        .Field<&Curves::rotation>("rotation")
        .Field<&Curves::scale>("scale")
        .Field<&Curves::alpha>("alpha")
        .Field<&Curves::cameraScale>("cameraScale");
}

FERRO_DESCRIBE(HUDText) {
    type.Field<&HUDText::curves>("curves")
        .Field<&HUDText::duration>("duration")
        .Field<&HUDText::isSymmetricalPlay>("isSymmetricalPlay")
        .Field<&HUDText::lerp>("lerp")
        .Field<&HUDText::animationName>("animationName")
        .Field<&HUDText::animationStartTime>("animationStartTime");
}

Handle<HUDText> HUDText::begin(GameObject& object) {
    HUDText& text = *object.GetOrAddComponent<HUDText>();
    const bool keepsPose = text.lerp > 0 && text.lastCurveTime - text.startTime < text.duration;
    text.CacheAttr(!keepsPose);
    text.startTime = ClientRoot::GlobalNowTime;
    text.stoped = false;
    return text;
}

Handle<HUDText> HUDText::begin(GameObject& object, float duration, Curves curves, LuaFunction callback) {
    HUDText& text = *object.GetOrAddComponent<HUDText>();
    text.CacheAttr(true);
    text.stoped = false;
    text.luaCallBack = std::move(callback);
    text.duration = duration;
    text.curves = std::move(curves);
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
    if (ClientRoot::GlobalNowTime - startTime <= duration || lastCurveTime - startTime <= duration) return Evaluate();
    // First, so that the callback can begin it anew.
    stoped = true;
    luaCallBack();
}

void HUDText::Evaluate() {
    lastCurveTime = ClientRoot::GlobalNowTime;
    const float time = lastCurveTime - startTime;
    Transform& transform = GetTransform();
    if (Sample(curves.offset, time, mOffset)) {
        if (isSymmetricalPlay && curves.offset.x) mOffset.x = -mOffset.x;
        transform.SetLocalPosition(oriPos + mOffset);
    }
    if (Sample(curves.rotation, time, mRotation)) transform.SetLocalEulerAngles(oriRot + mRotation);
    if (widget && curves.alpha) widget->SetAlpha(std::max(0.f, curves.alpha->Evaluate(time)));
    if (sceneCam && curves.cameraScale) sceneCam->orthographicSize = oriCamScale + curves.cameraScale->Evaluate(time);
    if (Sample(curves.scale, time, mScale)) transform.SetLocalScale(mScale);
}

}  // namespace ferro
