#pragma once

#include "platform/skeleton/SkeletonRenderer.h"

namespace ferro {

/// A skeleton renderer that plays one of its skeleton's animations. One that does not loop holds its last pose.
class SkeletonAnimation final : public SkeletonRenderer {
    FERRO_OBJECT(SkeletonAnimation, SkeletonRenderer);

public:
    /// Empty while none plays.
    const std::string& GetAnimationName() const { return mAnimationName; }
    /// Starts the animation unless it is the current one; the empty name stops. An unknown name is logged and ignored.
    void SetAnimationName(std::string name);

    bool loop = false;
    float timeScale = 1;

private:
    void OnStart() override;
    void OnFrame() override;
    void EvaluatePose(const SkeletonDefinition& skeleton, SkeletonPose& pose) const override;

    bool CheckName(std::string_view name) const;

    std::string mAnimationName;
    float mTime = 0;
};

}  // namespace ferro
