#pragma once

#include "ui/tween/ValueTween.h"

namespace ferro {

class TweenPosition final : public ValueTween<Vector3> {
    FERRO_OBJECT(TweenPosition, UITweener);

public:
    /// Without `worldSpace` a tween that is used again stays in the space that it had.
    static Handle<TweenPosition> Begin(Handle<GameObject> object, float duration, Vector3 position,
                                       std::optional<bool> worldSpace = {});

    bool worldSpace = false;

    Vector3 GetValue() const override;
    void SetValue(Vector3 position) override;
};

/// Of the local Euler angles, each on its own, so that it can turn more than once round.
class TweenRotation final : public ValueTween<Vector3> {
    FERRO_OBJECT(TweenRotation, UITweener);

public:
    static Handle<TweenRotation> Begin(Handle<GameObject> object, float duration, Quaternion rotation) {
        return BeginTo<TweenRotation>(object, duration, ToEuler(rotation));
    }

    Vector3 GetValue() const override { return GetTransform().GetLocalEulerAngles(); }
    void SetValue(Vector3 angles) override { GetTransform().SetLocalEulerAngles(angles); }
};

class TweenScale final : public ValueTween<Vector3> {
    FERRO_OBJECT(TweenScale, UITweener);

public:
    TweenScale() : ValueTween(Vector3(1)) {}

    static Handle<TweenScale> Begin(Handle<GameObject> object, float duration, Vector3 scale) {
        return BeginTo<TweenScale>(object, duration, scale);
    }

    Vector3 GetValue() const override { return GetTransform().GetLocalScale(); }
    void SetValue(Vector3 scale) override { GetTransform().SetLocalScale(scale); }
};

/// From the world position, world rotation and local scale of one transform to those of another; both may move.
class TweenTransform final : public UITweener {
    FERRO_OBJECT(TweenTransform, UITweener);

public:
    static Handle<TweenTransform> Begin(Handle<GameObject> object, float duration, Handle<Transform> from,
                                        Handle<Transform> to);

    /// Without one it sets out from where the object stands at the first step.
    Handle<Transform> from;
    Handle<Transform> to;

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    static Pose PoseOf(const Transform& transform);
    void OnUpdate(float factor, bool isFinished) override;

    std::optional<Pose> mOrigin;
};

}  // namespace ferro
