/*
 * Keeps a line's points and appends them in world space when the ribbon base asks. Points in the
 * object's space are converted at each collection, so such a line follows its object.
 */
#include "platform/engine/particles/LineRenderer.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

FERRO_DESCRIBE(LineRenderer) {
    type.Field<&LineRenderer::mPositions>("positions").Field<&LineRenderer::mWorldSpace>("worldSpace");
}

void LineRenderer::SetPositionCount(int count) {
    // Shrinking drops points from the end and keeps the rest; a negative count empties the line.
    mPositions.resize(std::clamp(count, 0, kMostPoints));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= GetPositionCount()) {
        EngineLog::Error("The line of '{}' has {} points, and so no point {}", GetName(), GetPositionCount(), index);
        return;
    }
    mPositions[index] = position;
}

void LineRenderer::CollectPoints(std::vector<Vector3>& points) const {
    for (const Vector3& position : mPositions) {
        points.push_back(mWorldSpace ? position : GetTransform().TransformPoint(position));
    }
}

}  // namespace ferro
