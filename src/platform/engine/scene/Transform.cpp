/*
 * Keeps each pose relative to its parent and works out world values only when they are asked for.
 * A change of pose or parent goes through MarkStale, which flags the subtree; the next read of a
 * world value calls Refresh, which brings the ancestors up to date first. World setters turn their
 * argument into a local one and end in SetLocalPose, which checks and stores it. SetParent tests
 * the move, relinks the tree with Detach and Attach, and then restores the world pose if asked.
 */
#include "platform/engine/scene/Transform.h"

#include <algorithm>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

// Walks of the tree recurse, so its depth must have a bound.
constexpr int kDeepestTree = 512;

bool IsFinite(Vector3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

// A divisor of zero, a denormal, an infinity or a NaN gives 0 on its axis: (6, 4, 2) by (2, 0, 1)
// is (3, 0, 2).
Vector3 DivideOrZero(Vector3 vector, Vector3 divisor) {
    for (int axis = 0; axis < 3; ++axis) vector[axis] = std::isnormal(divisor[axis]) ? vector[axis] / divisor[axis] : 0;
    return vector;
}

// With the rotation taken off, the diagonal holds the scale along each axis, sign included. What
// remains off the diagonal is shear, and is dropped.
Vector3 ScaleAlongAxes(const Matrix4x4& matrix, Quaternion rotation) {
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(rotation)) * glm::mat3(matrix);
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

}  // namespace

FERRO_DESCRIBE(Transform) {
    type.Field<&Transform::mLocalPosition>("position")
        .Field<&Transform::mLocalRotation>("rotation")
        .Field<&Transform::mLocalScale>("scale");
}

Transform& Transform::GetRoot() {
    return mParent ? mParent->GetRoot() : *this;
}

void Transform::SetParent(Handle<Transform> handle, bool keepWorldPose) {
    if (!IsAlive()) ThrowMissingObject();
    Transform* parent = handle.Get();
    // Setting the present parent again ends here, so the child keeps its place among its siblings.
    if (parent == mParent || !MayMoveUnder(parent)) return;

    // Only a move that keeps the pose needs the old one: working it out costs the whole chain above.
    const Matrix4x4 world = keepWorldPose ? GetLocalToWorld() : Matrix4x4();
    const Quaternion worldRotation = keepWorldPose ? GetRotation() : Quaternion();
    GameObject& object = GetGameObject();
    // Read before Detach and written back after Attach, so the mark survives the relinking.
    const bool wasKept = object.IsKeptAcrossScenes();
    Detach();
    Attach(parent);
    object.mKeptAcrossScenes = wasKept;

    if (keepWorldPose) {
        SetPosition(Vector3(world[3]));
        SetRotation(worldRotation);
        // This is the matrix the object would have with a local scale of 1. Dividing the old world
        // scale by its scale gives the local one: a world scale of 3 under a parent scaled by 2
        // becomes 1.5. It reads mLocalRotation, so SetRotation must come first.
        const Matrix4x4 unscaled = (parent ? parent->GetLocalToWorld() : Matrix4x4()) * glm::mat4_cast(mLocalRotation);
        SetLocalScale(DivideOrZero(ScaleAlongAxes(world, worldRotation), ScaleAlongAxes(unscaled, worldRotation)));
    }
    // Comes last, so that the links and the pose are settled when activity is worked out.
    object.RefreshActivity();
}

bool Transform::MayMoveUnder(const Transform* parent) {
    const auto refuse = [this](std::string_view reason) {
        EngineLog::Error("The parent of '{}' cannot be set: {}", GetName(), reason);
        return false;
    };
    // An empty parent counts as owned by no asset, so an object inside a template cannot be made a
    // root either.
    if (GetOwningAsset() != (parent ? parent->GetGameObject().GetOwningAsset() : nullptr)) {
        return refuse("one of the two is part of a template");
    }
    if (!parent) return true;

    // Starts with the levels of the moved subtree and adds one for each transform above: 3 levels
    // under a parent on the second level make 5. The same walk meets this transform if the parent
    // lies under it.
    int depth = GetHeight();
    for (const Transform* above = parent; above; above = above->mParent, ++depth) {
        if (above == this) return refuse("it would lie under itself");
    }
    return depth <= kDeepestTree || refuse("the tree would be too deep");
}

// Needs the old link cut by Detach, or the child would stand in two lists. It goes to the end of
// its new siblings, and its world values are dropped because they came from the old parent.
void Transform::Attach(Transform* parent) {
    mParent = parent;
    if (parent) {
        parent->mChildren.push_back(this);
    } else {
        Scene::AddRoot(GetGameObject());
    }
    MarkStale();
}

void Transform::Detach() {
    if (Transform* parent = std::exchange(mParent, nullptr)) {
        auto& siblings = parent->mChildren;
        // The last child is taken off without a search.
        siblings.erase(siblings.back() == this ? siblings.end() - 1 : std::ranges::find(siblings, this));
    } else {
        Scene::RemoveRoot(GetGameObject());
    }
}

int Transform::GetHeight() const {
    int below = 0;
    for (const Transform* child : mChildren) below = std::max(below, child->GetHeight());
    return below + 1;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (mParent && mParent->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) {
        throw std::out_of_range(fmt::format("'{}' has no child {}", GetName(), index));
    }
    return *mChildren[index];
}

// Siblings may share a name, so a branch that fails does not end the search: if only the second of
// two "Body" children has an "Arm", "Body/Arm" still finds it. With no slash left the rest is
// empty, and the matching child returns itself.
Handle<Transform> Transform::Find(std::string_view path) {
    if (path.empty()) return this;
    const size_t slash = path.find('/');
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (Transform* child : mChildren) {
        if (child->GetName() != path.substr(0, slash)) continue;
        if (const Handle<Transform> found = child->Find(rest)) return found;
    }
    return {};
}

Handle<Transform> Transform::FindDescendant(std::string_view name) {
    for (Transform* child : mChildren) {
        if (child->GetName() == name) return child;
        if (const Handle<Transform> found = child->FindDescendant(name)) return found;
    }
    return {};
}

void Transform::SetLocalPosition(Vector3 position) {
    SetLocalPose(position, mLocalRotation, mLocalScale);
}

void Transform::SetLocalRotation(Quaternion rotation) {
    SetLocalPose(mLocalPosition, rotation, mLocalScale);
}

void Transform::SetLocalScale(Vector3 scale) {
    SetLocalPose(mLocalPosition, mLocalRotation, scale);
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const bool turned = rotation != mLocalRotation;
    // An unchanged pose keeps the cached matrix and the version. NaN equals nothing, so it passes
    // this line and is caught by the next check.
    if (!turned && position == mLocalPosition && scale == mLocalScale) return;
    // All three values are checked before one is stored, so a refused call leaves the old pose
    // whole.
    if (!IsFinite(position) || !IsFinite(scale) || !std::isfinite(glm::dot(rotation, rotation))) {
        EngineLog::Error("'{}' was given a position, rotation or scale that is not finite", GetName());
        return;
    }
    mLocalPosition = position;
    mLocalScale = scale;
    // Conversions to local space use the conjugate as the inverse, which holds only for a unit
    // quaternion.
    if (turned) mLocalRotation = Normalized(rotation);
    MarkStale();
}

Quaternion Transform::GetRotation() const {
    if (mStale) Refresh();
    return mWorldRotation;
}

Vector3 Transform::GetWorldScale() const {
    return ScaleAlongAxes(GetLocalToWorld(), GetRotation());
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(mParent ? mParent->InverseTransformPoint(position) : position);
}

// The world rotation is the parent's times the local one, so the parent's is taken off on the
// left.
void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(mParent ? glm::conjugate(mParent->GetRotation()) * rotation : rotation);
}

void Transform::SetUp(Vector3 up) {
    up = Normalized(up);
    SetRotation(up == Vector3(0) ? Quaternion() : Quaternion(kUp, up));
}

// A turn multiplied on the right acts about the object's own axes, one on the left about the
// world's.
void Transform::Rotate(Quaternion rotation, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(mLocalRotation * rotation);
    } else {
        SetRotation(rotation * GetRotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = Normalized(worldPoint - GetPosition());
    if (direction != Vector3(0)) SetRotation(LookRotation(direction, worldUp));
}

// Undoes one level at a time, the ancestors first, then position, rotation and scale. No matrix is
// inverted, since one with a zero scale has no inverse.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    if (mParent) point = mParent->InverseTransformPoint(point);
    return DivideOrZero(glm::conjugate(mLocalRotation) * (point - mLocalPosition), mLocalScale);
}

void Transform::MarkStale() {
    // A flag already set means that all descendants have it too, so repeated moves between two
    // reads do not walk the tree again.
    if (std::exchange(mStale, true)) return;
    for (Transform* child : mChildren) child->MarkStale();
}

void Transform::Refresh() const {
    mLocalToWorld = ComposeMatrix(mLocalPosition, mLocalRotation, mLocalScale);
    mWorldRotation = mLocalRotation;
    if (mParent) {
        // GetLocalToWorld refreshes a stale parent, so only after this line may the parent's
        // mWorldRotation be read directly.
        mLocalToWorld = mParent->GetLocalToWorld() * mLocalToWorld;
        mWorldRotation = mParent->mWorldRotation * mLocalRotation;
    }
    // Counts up from 0 before the first answer, which leaves 0 free for SetChanged to mean "not
    // seen".
    ++mVersion;
    mStale = false;
}

}  // namespace ferro
