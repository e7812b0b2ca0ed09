#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/base/Layers.h"
#include "platform/engine/physics/Collider.h"

namespace ferro {

struct RaycastHit {
    Handle<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// Whether a cast hits triggers. By default it does.
enum class TriggerHandling { Default = 0, Ignore = 1, Collide = 2 };

/// Queries against the active colliders. A cast does not hit a collider that it starts inside of.
/// A ray's direction may have any length here; one of zero hits nothing.
class Physics {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    /// The nearest hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kUnlimited,
                                             LayerMask layers = kEveryLayer,
                                             TriggerHandling triggers = TriggerHandling::Default);
    /// One hit for each collider, the nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kUnlimited,
                                              LayerMask layers = kEveryLayer,
                                              TriggerHandling triggers = TriggerHandling::Default);
    static std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, LayerMask layers = kEveryLayer);

    /// The layer matrix: colliders on a pair of layers that is ignored do not set off each other's triggers.
    /// Casts do not look at it.
    static void IgnoreLayerCollision(int layer, int otherLayer, bool ignore = true);
    static bool IsLayerCollisionIgnored(int layer, int otherLayer);
};

}  // namespace ferro
