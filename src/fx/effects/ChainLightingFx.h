#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

class LineRenderer;

/// Where a bolt ends: at `offsetPos` from `targetTrans` while that exists, else at `targetPos`.
struct LightningTarget {
    Vector3 targetPos;
    Handle<Transform> targetTrans;
    Vector3 offsetPos;
};

struct LightningLook {
    Color color{0, 0, 1, 1};
    float startBoltWidth = 0.15f;
    float endBoltWidth = 0.15f;
    int segmentFactor = 5;  ///< Points for each unit of length.
    float noise = 0.1f;     ///< How far an inner point strays along each axis.
};

/// A flickering bolt from its object to a target, drawn by every line renderer at or below the object when it starts.
class ChainLightingFx final : public FerroBehaviour {
    FERRO_OBJECT(ChainLightingFx, FerroBehaviour);

public:
    static constexpr int maxLength = 15;

    void SetChainTarget(const LightningTarget& target);
    void SetChainArg(const LightningLook& look);

private:
    void OnStart() override;
    void OnFrame() override;

    void ApplyLook();
    void UpdateLength(float distance);

    Vector3 targetPos;
    Handle<Transform> targetTrans;
    Vector3 offsetPos;
    Color color = LightningLook().color;
    float startBoltWidth = LightningLook().startBoltWidth;
    float endBoltWidth = LightningLook().endBoltWidth;
    int segmentFactor = LightningLook().segmentFactor;
    float noise = LightningLook().noise;

    std::vector<Handle<LineRenderer>> lineRenderer;
    int length = 0;  ///< In points.
    float sectionLen = 0;
};

}  // namespace ferro
