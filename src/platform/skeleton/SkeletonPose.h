#pragma once

#include <vector>

#include "platform/skeleton/SkeletonDefinition.h"

namespace ferro {

/// Where the bones of one skeleton are and what its slots show. The lists follow those of the definition.
class SkeletonPose {
public:
    struct Slot {
        int image = SkeletonDefinition::kNone;
        Color color;
    };

    /// Takes the pose of `animation` at `time`, or the one that the skeleton was built in when there is none.
    void Evaluate(const SkeletonDefinition& skeleton, const SkeletonDefinition::Animation* animation, float time);

    /// From each bone's space to the skeleton's.
    const std::vector<Matrix4x4>& GetBoneMatrices() const { return mBoneMatrices; }
    const std::vector<Slot>& GetSlots() const { return mSlots; }

private:
    void Apply(const SkeletonDefinition::Animation& animation, float time);

    std::vector<Placement2D> mPlacements;
    std::vector<Matrix4x4> mBoneMatrices;
    std::vector<Slot> mSlots;
};

}  // namespace ferro
