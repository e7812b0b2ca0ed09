#pragma once

#include "platform/engine/particles/RibbonRenderer.h"

namespace ferro {

/// A band from its object back along the way that the object has come. Disabling it clears the trail.
class TrailRenderer final : public RibbonRenderer {
    FERRO_OBJECT(TrailRenderer, RibbonRenderer);

public:
    /// How far back the trail reaches, in seconds of game time.
    float GetTime() const { return mTime; }
    void SetTime(float seconds) { mTime = seconds; }

    /// The trail begins anew where the object is at the end of this frame.
    void Clear() { mMarks.clear(); }

private:
    struct Mark {
        Vector3 position;
        double time;
    };

    void OnLateFrame() override;
    void OnDisable() override;
    void CollectPoints(std::vector<Vector3>& points) const override;

    float mTime = 1;
    float mMinDistance = 0.1f;  ///< Between two marks.

    std::vector<Mark> mMarks;  ///< Oldest first.
};

}  // namespace ferro
