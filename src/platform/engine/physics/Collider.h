#pragma once

#include <optional>
#include <span>

#include "platform/engine/physics/Shapes.h"
#include "platform/engine/scene/Component.h"

namespace ferro {

/// A shape that casts can hit while it is enabled and its object is active. It follows its transform at once.
class Collider : public Component {
    FERRO_OBJECT(Collider, Component);

public:
    /// The colliders that count now. Adding, enabling or destroying one changes the list.
    static std::span<Collider* const> GetAllActive();

    /// A trigger reports the colliders of a Rigidbody that overlap it.
    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool isTrigger) { mIsTrigger = isTrigger; }

    virtual std::optional<SurfaceHit> Intersect(const Ray& ray) const = 0;
    /// The box around the shape, in world space.
    virtual OrientedBox GetWorldBox() const = 0;

protected:
    Collider() = default;

    OrientedBox ToWorld(const Bounds& local) const;

private:
    void OnEnable() final;
    void OnDisable() final;

    size_t mListPosition = 0;
    bool mIsTrigger = false;
};

class BoxCollider final : public Collider {
    FERRO_OBJECT(BoxCollider, Collider);

public:
    /// In the object's own space. A size may be 0 along one axis, as that of a widget is.
    Vector3 GetCenter() const { return mCenter; }
    Vector3 GetSize() const { return mSize; }
    void SetCenter(Vector3 center) { mCenter = center; }
    void SetSize(Vector3 size) { mSize = size; }

    std::optional<SurfaceHit> Intersect(const Ray& ray) const override { return GetWorldBox().Intersect(ray); }
    OrientedBox GetWorldBox() const override { return ToWorld({mCenter, mSize * 0.5f}); }

private:
    Vector3 mCenter;
    Vector3 mSize{1};
};

}  // namespace ferro
