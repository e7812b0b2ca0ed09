/*
 * Advances a play time each frame and evaluates the current animation at that time when a pose is
 * wanted. The animation is kept by name and looked up anew at each use.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(SkeletonAnimation) {
    type.Field<&SkeletonAnimation::mAnimationName>("animationName")
        .Field<&SkeletonAnimation::loop>("loop")
        .Field<&SkeletonAnimation::timeScale>("timeScale");
}

void SkeletonAnimation::SetAnimationName(std::string name) {
    if (name == mAnimationName || !CheckName(name)) return;
    mAnimationName = std::move(name);
    mTime = 0;
}

void SkeletonAnimation::OnStart() {
    // CheckName accepts any name while there is no skeleton, and a described field does not pass
    // through the setter, so the name is checked again here.
    if (!CheckName(mAnimationName)) mAnimationName.clear();
}

void SkeletonAnimation::OnFrame() {
    const auto* animation = GetSkeleton() ? GetSkeleton()->GetDefinition().FindAnimation(mAnimationName) : nullptr;
    const float time = mTime + Time::GetDeltaTime() * timeScale;
    // A NaN stored in mTime would stay, as each frame adds to the previous value.
    if (!animation || animation->length <= 0 || !std::isfinite(time)) return;
    // Without looping, a length of 2 holds 2.5 at 2, and a negative timeScale stops at 0.
    mTime = loop ? Repeat(time, animation->length) : std::clamp(time, 0.f, animation->length);
}

void SkeletonAnimation::EvaluatePose(const SkeletonDefinition& skeleton, SkeletonPose& pose) const {
    pose.Evaluate(skeleton, skeleton.FindAnimation(mAnimationName), mTime);
}

bool SkeletonAnimation::CheckName(std::string_view name) const {
    if (name.empty() || !GetSkeleton() || GetSkeleton()->GetDefinition().FindAnimation(name)) return true;
    EngineLog::Error("The skeleton of '{}' has no animation '{}'", GetName(), name);
    return false;
}

}  // namespace ferro
