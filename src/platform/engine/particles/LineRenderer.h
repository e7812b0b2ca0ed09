#pragma once

#include "platform/engine/particles/RibbonRenderer.h"

namespace ferro {

/// A band through a list of points.
class LineRenderer final : public RibbonRenderer {
    FERRO_OBJECT(LineRenderer, RibbonRenderer);

public:
    static constexpr int kMostPoints = 65536;

    int GetPositionCount() const { return static_cast<int>(mPositions.size()); }
    /// New points are zero. The count is clamped to 0 to kMostPoints.
    void SetPositionCount(int count);
    /// Throws for an index out of range.
    Vector3 GetPosition(int index) const { return mPositions.at(index); }
    /// Logs and ignores an index out of range.
    void SetPosition(int index, Vector3 position);

    /// Otherwise the points are in the object's space. On at first.
    bool UsesWorldSpace() const { return mWorldSpace; }
    void SetWorldSpace(bool worldSpace) { mWorldSpace = worldSpace; }

private:
    void CollectPoints(std::vector<Vector3>& points) const override;

    std::vector<Vector3> mPositions;
    bool mWorldSpace = true;
};

}  // namespace ferro
