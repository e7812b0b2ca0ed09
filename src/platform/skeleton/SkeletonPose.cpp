/*
 * Computes a pose in two stages: the definition's own placements and slots are copied and changed
 * by the animation, then the placements are chained into bone matrices. The animation's indices
 * must belong to the same definition.
 */
#include "platform/skeleton/SkeletonPose.h"

#include "platform/engine/base/Numbers.h"

namespace ferro {

void SkeletonPose::Evaluate(const SkeletonDefinition& skeleton, const SkeletonDefinition::Animation* animation,
                            float time) {
    // Starting afresh matters because Apply adds to and multiplies what it finds; otherwise
    // offsets would pile up with each call.
    mPlacements.clear();
    mSlots.clear();
    for (const auto& bone : skeleton.bones) mPlacements.push_back(bone.placement);
    for (const auto& slot : skeleton.slots) mSlots.push_back({slot.image, slot.color});
    if (animation) Apply(*animation, time);

    mBoneMatrices.resize(mPlacements.size());
    for (size_t i = 0; i < mPlacements.size(); ++i) {
        const int parent = skeleton.bones[i].parent;
        const Matrix4x4 local = mPlacements[i].ToMatrix();
        // A parent has a smaller index than its child, so its matrix is already from this call.
        mBoneMatrices[i] = parent == SkeletonDefinition::kNone ? local : mBoneMatrices[parent] * local;
    }
}

void SkeletonPose::Apply(const SkeletonDefinition::Animation& animation, float time) {
    for (const auto& tracks : animation.bones) {
        Placement2D& placement = mPlacements[tracks.bone];
        placement.position += Vector2(tracks.position.Sample(time));
        placement.rotation += tracks.rotation.Sample(time).x;
        // Scale is multiplied, so its fallback is 1, where 0 would collapse the bone.
        placement.scale *= Vector2(tracks.scale.Sample(time, Vector4(1)));
    }
    for (const auto& tracks : animation.slots) {
        Slot& slot = mSlots[tracks.slot];
        const Vector4 color = tracks.color.Sample(time, slot.color.ToVector());
        slot.color = {color.x, color.y, color.z, color.w};
        // Without image keys the slot keeps the image copied from the definition.
        if (!tracks.image.IsEmpty()) slot.image = RoundToInt(tracks.image.Sample(time).x);
    }
}

}  // namespace ferro
