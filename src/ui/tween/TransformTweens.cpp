/*
 * Tweens that move, turn and scale a transform as their factor advances. Three of them deal in a
 * single Vector3, read by GetValue and written by SetValue, while TweenTransform blends a whole
 * pose in OnUpdate. Both Begin functions here return an empty handle if no tween could be had.
 */
#include "ui/tween/TransformTweens.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(TweenPosition) {
    DescribeEnds(type).Field<&TweenPosition::worldSpace>("worldSpace");
}

Handle<TweenPosition> TweenPosition::Begin(Handle<GameObject> object, float duration, Vector3 position,
                                           std::optional<bool> worldSpace) {
    const Handle<TweenPosition> tween = UITweener::Begin<TweenPosition>(object, duration);
    if (!tween) return {};
    // Settled before HeadFor, since GetValue and SetValue choose between world and local position
    // by it.
    tween->worldSpace = worldSpace.value_or(tween->worldSpace);
    tween->HeadFor(position);
    return tween;
}

Vector3 TweenPosition::GetValue() const {
    return worldSpace ? GetTransform().GetPosition() : GetTransform().GetLocalPosition();
}

void TweenPosition::SetValue(Vector3 position) {
    worldSpace ? GetTransform().SetPosition(position) : GetTransform().SetLocalPosition(position);
}

FERRO_DESCRIBE(TweenRotation) {
    DescribeEnds(type);
}

FERRO_DESCRIBE(TweenScale) {
    DescribeEnds(type);
}

FERRO_DESCRIBE(TweenTransform) {
    type.Field<&TweenTransform::from>("from").Field<&TweenTransform::to>("to");
}

Handle<TweenTransform> TweenTransform::Begin(Handle<GameObject> object, float duration, Handle<Transform> from,
                                             Handle<Transform> to) {
    const Handle<TweenTransform> tween = UITweener::Begin<TweenTransform>(object, duration);
    if (!tween) return {};
    tween->from = from;
    tween->to = to;
    // A tween that is used again would else set out from the pose that an earlier run recorded.
    tween->mOrigin.reset();
    if (duration <= 0) {
        tween->Sample(1, true);
        tween->SetEnabled(false);
    }
    return tween;
}

TweenTransform::Pose TweenTransform::PoseOf(const Transform& transform) {
    return {transform.GetPosition(), transform.GetRotation(), transform.GetLocalScale()};
}

void TweenTransform::OnUpdate(float factor, bool /*isFinished*/) {
    if (!to) return;
    Transform& transform = GetTransform();
    // Recorded once, before the first write. Read at a later step, it would be a pose already part
    // of the way along.
    if (!mOrigin) mOrigin = PoseOf(transform);
    const Pose start = from ? PoseOf(*from) : *mOrigin;
    const Pose end = PoseOf(*to);
    transform.SetPosition(glm::mix(start.position, end.position, factor));
    // Only the turn is clamped: a curve that gives 1.1 carries position and scale a tenth past the
    // end, while the rotation stops there.
    transform.SetRotation(glm::slerp(start.rotation, end.rotation, Clamp01(factor)));
    transform.SetLocalScale(glm::mix(start.scale, end.scale, factor));
}

}  // namespace ferro
