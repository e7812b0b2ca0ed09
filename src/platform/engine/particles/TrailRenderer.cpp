/*
 * Lays time-stamped marks behind a moving object and returns them as a band, newest first,
 * starting at the object's present position.
 */
#include "platform/engine/particles/TrailRenderer.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {

FERRO_DESCRIBE(TrailRenderer) {
    type.Field<&TrailRenderer::mTime>("time").Field<&TrailRenderer::mMinDistance>("minDistance");
}

void TrailRenderer::OnLateFrame() {
    const double now = Time::GetTimeAsDouble();
    std::erase_if(mMarks, [&](const Mark& mark) { return now - mark.time > mTime; });
    const Vector3 position = GetTransform().GetPosition();
    // Old marks are dropped first, so an object at rest whose marks have all expired gets a fresh
    // one here.
    if (mMarks.empty() || glm::distance(mMarks.back().position, position) > mMinDistance) {
        mMarks.push_back({position, now});
    }
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    Clear();
}

void TrailRenderer::CollectPoints(std::vector<Vector3>& points) const {
    points.push_back(GetTransform().GetPosition());
    for (auto mark = mMarks.rbegin(); mark != mMarks.rend(); ++mark) {
        // A mark laid at the object's present place would repeat the first point.
        if (mark->position != points.back()) points.push_back(mark->position);
    }
}

}  // namespace ferro
