/*
 * Draws a jagged bolt whose inner points are rolled anew in each frame. The target and the look
 * may be set at any time; the start of the object collects the line renderers and applies the look
 * to them. Each frame then follows the target, works out how many points the distance needs and
 * writes them to every renderer that still exists, each with random offsets of its own.
 */
#include "fx/effects/ChainLightingFx.h"

#include "core/BLog.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

constexpr int kFewestPoints = 2;

Vector3 RandomOffset(float reach) {
    return {RandomBetween(-reach, reach), RandomBetween(-reach, reach), RandomBetween(-reach, reach)};
}

}  // namespace

FERRO_DESCRIBE(ChainLightingFx) {
    type.Field<&ChainLightingFx::targetPos>("targetPos")
        .Field<&ChainLightingFx::targetTrans>("targetTrans")
        .Field<&ChainLightingFx::offsetPos>("offsetPos")
        .Field<&ChainLightingFx::color>("color")
        .Field<&ChainLightingFx::startBoltWidth>("startBoltWidth")
        .Field<&ChainLightingFx::endBoltWidth>("endBoltWidth")
        .Field<&ChainLightingFx::segmentFactor>("segmentFactor")
        .Field<&ChainLightingFx::noise>("noise");
}

void ChainLightingFx::SetChainTarget(const LightningTarget& target) {
    targetPos = target.targetPos;
    targetTrans = target.targetTrans;
    offsetPos = target.offsetPos;
}

void ChainLightingFx::SetChainArg(const LightningLook& look) {
    color = look.color;
    startBoltWidth = look.startBoltWidth;
    endBoltWidth = look.endBoltWidth;
    segmentFactor = look.segmentFactor;
    noise = look.noise;
    ApplyLook();
}

// Has nothing to loop over until OnStart has filled the list, so a look set before that is only
// stored and takes effect there.
void ChainLightingFx::ApplyLook() {
    for (const Handle<LineRenderer> line : lineRenderer) {
        if (!line) continue;
        line->SetWidths(startBoltWidth, endBoltWidth);
        line->SetColors(color, color);
    }
}

void ChainLightingFx::OnStart() {
    lineRenderer = GetGameObject().GetComponentsInChildren<LineRenderer>(Inactive::Include);
    if (lineRenderer.empty())
        BLog::LogWarning("ChainLightingFx need a lineRender on gameObject, no lineRender found!!");
    ApplyLook();
    for (const Handle<LineRenderer> line : lineRenderer) {
        line->SetPositionCount(length);
        line->SetWorldSpace(true);
    }
}

void ChainLightingFx::OnFrame() {
    if (lineRenderer.empty()) return;
    // The result is kept in targetPos, so once the transform is gone the bolt still ends at its
    // last known place.
    if (targetTrans) targetPos = targetTrans->GetPosition() + offsetPos;
    const Vector3 start = GetTransform().GetPosition();
    const Vector3 dir = Normalized(targetPos - start);
    UpdateLength(glm::distance(start, targetPos));
    GetTransform().LookAt(targetPos);

    for (const Handle<LineRenderer> line : lineRenderer) {
        if (!line) continue;
        line->SetPositionCount(length);
        line->SetPosition(0, start);
        // Both ends stay exact and only the points between them stray. With two points this loop
        // does not run and the bolt is straight.
        for (int i = 1; i < length - 1; ++i) line->SetPosition(i, start + dir * (i * sectionLen) + RandomOffset(noise));
        line->SetPosition(length - 1, targetPos);
    }
}

// Three units at factor 2 give 6 points and five sections of 0.6. Ten units at factor 5 ask for 50
// points, are cut to 15 and get sections of 10 / 14, about 0.71. The lower bound of two points
// keeps the divisor above zero.
void ChainLightingFx::UpdateLength(float distance) {
    const int count = RoundToInt(distance * segmentFactor);
    if (count == length && length >= kFewestPoints) return;
    length = std::clamp(count, kFewestPoints, maxLength);
    sectionLen = distance / (length - 1);
}

}  // namespace ferro
