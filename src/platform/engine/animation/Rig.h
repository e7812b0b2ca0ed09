#pragma once

#include <unordered_map>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"

namespace ferro {

class Transform;

/// The bones that clips move below one object, and the pose being mixed for them. A clip is matched to the bones when
/// it is first used; a bone's pose at that moment is its rest pose. Curves without a bone are passed over.
///
/// A pose is made by Begin, then for each layer from the lowest Add for its clips and EndLayer, then Apply.
class Rig {
public:
    void Begin();
    /// What the weights of a layer leave short of 1 is taken from the layers below, and last from the rest pose.
    void Add(Transform& root, const AnimationClip& clip, float time, float weight);
    void EndLayer();
    /// Writes every property that any clip so far has moved.
    void Apply() const;

    /// Instead of mixing: writes just what this one clip moves.
    void Pose(Transform& root, const AnimationClip& clip, float time);

    /// Has the clips matched to the bones anew. Bones that are still there keep their rest pose.
    void Rebind();

private:
    /// The position, the rotation or the scale of one bone.
    struct Channel {
        Handle<Transform> bone;
        BoneProperty property;
        Vector4 rest;
        Vector4 value;
        Vector4 layerSum;
        float layerWeight = 0;

        void Accumulate(Vector4 sample, float weight);
        void Write(Vector4 newValue) const;
    };

    struct Link {
        size_t curve;
        size_t channel;
    };

    const std::vector<Link>& Bind(Transform& root, const AnimationClip& clip);
    size_t GetChannel(Transform& bone, BoneProperty property);

    std::vector<Channel> mChannels;
    std::unordered_map<int32_t, std::vector<Link>> mLinksByClip;
};

}  // namespace ferro
