/*
 * Blends animation clips onto a tree of transforms, matching curves to bones by name. Begin puts
 * the channels at rest, Add sums the clips of one layer, EndLayer lays that sum over the layers
 * below, and Apply writes the result to the bones. Pose skips the blending and writes one clip
 * directly. All share the channels, one for each bone and property, and Bind remembers which of
 * them a clip drives until Rebind.
 */
#include "platform/engine/animation/Rig.h"

#include <algorithm>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

using BonesByName = std::unordered_map<std::string_view, Transform*>;

// Depth first, and emplace keeps the first bone of a name. A nested animated object is entered
// itself, but its children are left for later.
void CollectBones(const Transform& parent, BonesByName& bones, std::vector<const Transform*>& nested) {
    for (Transform* child : parent.GetChildren()) {
        bones.emplace(child->GetName(), child);
        if (child->GetComponent<Animator>() || child->GetComponent<ClipPlayer>()) {
            nested.push_back(child);
        } else {
            CollectBones(*child, bones, nested);
        }
    }
}

// A rider hangs from its mount's bones and may have bones of the same names, so what lies below another animated
// object comes last.
BonesByName FindBones(Transform& root) {
    BonesByName bones{{"", &root}};
    std::vector<const Transform*> nested;
    CollectBones(root, bones, nested);
    // Added after the root's own bones, so that a bone of the same name wins over the root.
    bones.emplace(root.GetName(), &root);
    // CollectBones may append to `nested` during this loop, so it goes by index and checks the
    // size anew each round.
    for (size_t i = 0; i < nested.size(); ++i) CollectBones(*nested[i], bones, nested);
    return bones;
}

Vector4 Read(const Transform& bone, BoneProperty property) {
    if (property == BoneProperty::Rotation) return ToVector(bone.GetLocalRotation());
    return {property == BoneProperty::Position ? bone.GetLocalPosition() : bone.GetLocalScale(), 0};
}

}  // namespace

void Rig::Begin() {
    // A channel that no clip drives this time thus returns to its rest pose instead of keeping the
    // last one.
    for (Channel& channel : mChannels) channel.value = channel.rest;
}

void Rig::Add(Transform& root, const AnimationClip& clip, float time, float weight) {
    for (const auto [curve, channel] : Bind(root, clip)) {
        mChannels[channel].Accumulate(clip.Sample(clip.GetCurves()[curve], time), weight);
    }
}

void Rig::EndLayer() {
    for (Channel& channel : mChannels) {
        if (channel.layerWeight <= 0) continue;
        // A layer of less than full weight is filled up with the value below it: a sample of 8 at
        // weight 0.25 over 4 gives 2 + 3 = 5. Weights above 1 are divided out, so two clips at 1
        // each give their average.
        if (channel.layerWeight < 1) channel.Accumulate(channel.value, 1 - channel.layerWeight);
        // Takes the sum and clears it in one step, ready for the next layer.
        channel.value = std::exchange(channel.layerSum, {}) / std::exchange(channel.layerWeight, 0);
        if (channel.property == BoneProperty::Rotation)
            channel.value = ToVector(Normalized(ToQuaternion(channel.value)));
    }
}

void Rig::Apply() const {
    for (const Channel& channel : mChannels) channel.Write(channel.value);
}

void Rig::Pose(Transform& root, const AnimationClip& clip, float time) {
    for (const auto [curve, channel] : Bind(root, clip)) {
        mChannels[channel].Write(clip.Sample(clip.GetCurves()[curve], time));
    }
}

// Links hold positions in mChannels, which the erasing shifts, so both must go together. Channels
// whose bone still lives keep their first rest pose.
void Rig::Rebind() {
    mLinksByClip.clear();
    std::erase_if(mChannels, [](const Channel& channel) { return !channel.bone; });
}

const std::vector<Rig::Link>& Rig::Bind(Transform& root, const AnimationClip& clip) {
    const auto [entry, isNew] = mLinksByClip.try_emplace(clip.GetInstanceId());
    std::vector<Link>& links = entry->second;
    // Curves without a bone are left out, and that too is remembered: a bone added later is found
    // only after Rebind.
    if (!isNew) return links;

    const BonesByName bones = FindBones(root);
    const std::vector<BoneCurve>& curves = clip.GetCurves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto found = bones.find(curves[i].bone);
        if (found != bones.end()) links.push_back({i, GetChannel(*found->second, curves[i].property)});
    }
    return links;
}

size_t Rig::GetChannel(Transform& bone, BoneProperty property) {
    // Both kinds of curve turn the same bone, so they share one channel and blend with each other.
    if (property == BoneProperty::Angles) property = BoneProperty::Rotation;
    const auto found = std::ranges::find_if(
        mChannels, [&](const Channel& channel) { return channel.property == property && channel.bone.Get() == &bone; });
    if (found != mChannels.end()) return found - mChannels.begin();

    // The rest pose is whatever the bone holds when its channel is first made, so that should
    // happen before anything has posed it.
    const Vector4 rest = Read(bone, property);
    mChannels.push_back({.bone = bone, .property = property, .rest = rest, .value = rest});
    return mChannels.size() - 1;
}

void Rig::Channel::Accumulate(Vector4 sample, float weight) {
    // A quaternion and its negative are one rotation; only those on the same side may be summed.
    const bool opposed = property == BoneProperty::Rotation && glm::dot(layerSum, sample) < 0;
    layerSum += sample * (opposed ? -weight : weight);
    layerWeight += weight;
}

void Rig::Channel::Write(Vector4 newValue) const {
    Transform* target = bone.Get();
    if (!target) return;
    switch (property) {
        case BoneProperty::Position: return target->SetLocalPosition(Vector3(newValue));
        case BoneProperty::Scale: return target->SetLocalScale(Vector3(newValue));
        default: return target->SetLocalRotation(ToQuaternion(newValue));
    }
}

}  // namespace ferro
