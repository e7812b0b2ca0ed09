#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

namespace ferro {

enum class Space { World = 0, Self = 1 };

/// A scene object's place in the tree and in space. Every object has exactly one, for all its life.
/// The setters log and ignore a value that is not finite.
class Transform final : public Component {
    FERRO_OBJECT(Transform, Component);

public:
    Handle<Transform> GetParent() const { return mParent; }
    Transform& GetRoot();
    /// An empty `parent` makes this a root. Activation callbacks run inside the call. It logs and changes nothing if
    /// the tree would get a loop or grow absurdly deep, or if the move crosses the edge of a template.
    void SetParent(Handle<Transform> parent, bool keepWorldPose = true);
    /// True also for the transform itself.
    bool IsChildOf(const Transform& ancestor) const;

    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    /// Throws for an index out of range.
    Transform& GetChild(int index) const;
    /// Copy it before a walk that may move or destroy children.
    const std::vector<Transform*>& GetChildren() const { return mChildren; }
    /// By a path of names such as "Body/Arm", active or not; "" is this transform.
    Handle<Transform> Find(std::string_view path);
    /// The first descendant of that name at any depth, active or not; depth first.
    Handle<Transform> FindDescendant(std::string_view name);

    Vector3 GetLocalPosition() const { return mLocalPosition; }
    Quaternion GetLocalRotation() const { return mLocalRotation; }
    Vector3 GetLocalEulerAngles() const { return ToEuler(mLocalRotation); }
    Vector3 GetLocalScale() const { return mLocalScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(FromEuler(angles)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale);

    Vector3 GetPosition() const { return Vector3(GetLocalToWorld()[3]); }
    Quaternion GetRotation() const;
    Vector3 GetEulerAngles() const { return ToEuler(GetRotation()); }
    /// Exact unless a rotated object lies under an unevenly scaled one.
    Vector3 GetWorldScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(FromEuler(angles)); }

    Vector3 GetRight() const { return GetRotation() * kRight; }
    Vector3 GetUp() const { return GetRotation() * kUp; }
    Vector3 GetForward() const { return GetRotation() * kForward; }
    void SetUp(Vector3 up);
    void SetForward(Vector3 forward) { SetRotation(LookRotation(forward)); }

    void Rotate(Quaternion rotation, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = kUp);

    const Matrix4x4& GetLocalToWorld() const {
        if (mStale) Refresh();
        return mLocalToWorld;
    }
    Matrix4x4 GetWorldToLocal() const { return Inverse(GetLocalToWorld()); }
    Vector3 TransformPoint(Vector3 point) const { return MultiplyPointAffine(GetLocalToWorld(), point); }
    /// An axis whose scale is 0 gives 0.
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return GetRotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return glm::conjugate(GetRotation()) * direction; }

    /// Differs from an earlier answer when this transform or an ancestor has been moved since. Never 0.
    uint64_t GetVersion() const {
        if (mStale) Refresh();
        return mVersion;
    }
    /// The same as a flag, which all its users share.
    bool HasChanged() const { return GetVersion() != mSeenVersion; }
    void SetChanged(bool changed) { mSeenVersion = changed ? 0 : GetVersion(); }

private:
    friend class GameObject;

    Transform() = default;

    bool MayMoveUnder(const Transform* parent);
    void Attach(Transform* parent);
    void Detach();
    int GetHeight() const;
    void MarkStale();
    void Refresh() const;

    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale{1};

    mutable Matrix4x4 mLocalToWorld;
    mutable Quaternion mWorldRotation;
    mutable uint64_t mVersion = 0;
    mutable bool mStale = true;  ///< When set, it is set in all descendants too.
    uint64_t mSeenVersion = 0;
};

}  // namespace ferro
