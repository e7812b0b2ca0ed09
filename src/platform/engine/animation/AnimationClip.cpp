/*
 * Samples keyed bone motion and makes cuts and clones that share one immutable set of keys. Each
 * clip is a window on that data: mStart and mKeyedLength bound it, and Sample turns clip time into
 * key time. An optional loop frame after the window blends back to its start.
 */
#include "platform/engine/animation/AnimationClip.h"

#include "platform/engine/animation/Rig.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

Vector4 SampleKeys(const BoneCurve& curve, float time) {
    switch (curve.property) {
        case BoneProperty::Rotation: return ToVector(curve.keys.SampleRotation(time));
        // Angles are interpolated before the conversion, so a turn of more than 180 degrees keeps
        // its path.
        case BoneProperty::Angles: return ToVector(FromEuler(Vector3(curve.keys.Sample(time))));
        default: return curve.keys.Sample(time);
    }
}

}  // namespace

FERRO_DESCRIBE(AnimationClip) {}

AnimationClip::AnimationClip(ClipData data) {
    SetName(data.name);
    // Must come before the loop, which asks every remaining curve for its end time.
    std::erase_if(data.curves, [](const BoneCurve& curve) { return curve.keys.IsEmpty(); });
    for (const BoneCurve& curve : data.curves) mKeyedLength = std::max(mKeyedLength, curve.keys.GetEndTime());
    mData = std::make_shared<const ClipData>(std::move(data));
}

Vector4 AnimationClip::Sample(const BoneCurve& curve, float time) const {
    const Vector4 value = SampleKeys(curve, mStart + std::clamp(time, 0.f, mKeyedLength));
    if (mLoopFrameLength == 0 || time <= mKeyedLength) return value;

    const Vector4 first = SampleKeys(curve, mStart);
    // With a keyed length of 1 and a loop frame of 0.1, time 1.05 gives 0.5, halfway back to the
    // first pose.
    const float fraction = Clamp01((time - mKeyedLength) / mLoopFrameLength);
    if (curve.property == BoneProperty::Position || curve.property == BoneProperty::Scale) {
        return Lerp(value, first, fraction);
    }
    return ToVector(glm::slerp(ToQuaternion(value), ToQuaternion(first), fraction));
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    Rig().Pose(root.GetTransform(), *this, time);
}

Ref<AnimationClip> AnimationClip::Cut(int firstFrame, int lastFrame, bool addLoopFrame) const {
    const float frameLength = 1 / mData->frameRate;
    const float begin = std::clamp(static_cast<float>(firstFrame) * frameLength, 0.f, mKeyedLength);
    // The lower bound is begin, so a reversed range gives length 0 and not a negative one.
    const float end = std::clamp(static_cast<float>(lastFrame) * frameLength, begin, mKeyedLength);
    const Ref<AnimationClip> cut = Cast<AnimationClip>(Clone());
    // Adding mStart lets a cut be cut again.
    cut->mStart = mStart + begin;
    cut->mKeyedLength = end - begin;
    cut->mLoopFrameLength = addLoopFrame ? frameLength : 0;
    return cut;
}

Ref<Asset> AnimationClip::Clone() const {
    const Ref<AnimationClip> copy = MakeAsset<AnimationClip>();
    copy->SetName(GetName());
    copy->mData = mData;
    copy->mStart = mStart;
    copy->mKeyedLength = mKeyedLength;
    copy->mLoopFrameLength = mLoopFrameLength;
    copy->mLegacy = mLegacy;
    return copy;
}

void AnimationClip::OnDestroy() {
    // Empty data instead of null keeps GetCurves and IsLooping usable. Cuts and clones hold on to
    // the old data.
    mData = std::make_shared<const ClipData>();
}

}  // namespace ferro
