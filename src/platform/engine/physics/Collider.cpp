/*
 * Keeps the list of enabled colliders that casts and overlap tests walk, and places local boxes in
 * the world. Each collider stores its own index in that list, so leaving it needs no search. The
 * price is that the list does not keep the order of enabling.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

std::vector<Collider*>& Active() {
    return Immortal<std::vector<Collider*>>();
}

}  // namespace

FERRO_DESCRIBE(Collider) {
    type.Field<&Collider::mIsTrigger>("isTrigger");
}

FERRO_DESCRIBE(BoxCollider) {
    type.Field<&BoxCollider::mCenter>("center").Field<&BoxCollider::mSize>("size");
}

std::span<Collider* const> Collider::GetAllActive() {
    return Active();
}

OrientedBox Collider::ToWorld(const Bounds& local) const {
    const Transform& transform = GetTransform();
    const Matrix4x4& matrix = transform.GetLocalToWorld();
    // The length of each matrix column is the scale along that local axis.
    const Vector3 scale{glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])),
                        glm::length(Vector3(matrix[2]))};
    return {MultiplyPointAffine(matrix, local.center), glm::abs(local.extents) * scale, transform.GetRotation()};
}

void Collider::OnEnable() {
    mListPosition = Active().size();
    Active().push_back(this);
}

void Collider::OnDisable() {
    // The last entry fills the gap: disabling A in A, B, C leaves C, B. If this collider is itself
    // the last, it is written over itself and then popped.
    Collider* const last = Active().back();
    last->mListPosition = mListPosition;
    Active()[mListPosition] = last;
    Active().pop_back();
}

}  // namespace ferro
