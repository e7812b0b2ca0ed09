/*
 * Answers ray queries by testing the enabled colliders one after the other, and holds the layer
 * matrix that trigger checks consult. The casts share one loop that filters by layer, trigger and
 * distance and hands each hit to a visitor; they differ in what the visitor keeps. The matrix is
 * global, one mask of ignored layers for each layer, and starts with nothing ignored.
 */
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

std::array<LayerMask, Layers::kCount> gIgnoredLayers{};

template <class Visit>
void ForEachHit(Ray ray, float maxDistance, LayerMask layers, TriggerHandling triggers, const Visit& visit) {
    // With a direction of length 1 the distances of the hits are world units and can be compared
    // with maxDistance.
    ray.direction = Normalized(ray.direction);
    if (ray.direction == Vector3(0)) return;
    for (Collider* collider : Collider::GetAllActive()) {
        if (!Layers::Contains(layers, collider->GetGameObject().GetLayer())) continue;
        if (triggers == TriggerHandling::Ignore && collider->IsTrigger()) continue;
        const std::optional<SurfaceHit> hit = collider->Intersect(ray);
        // The negated comparison also drops a hit whose distance is NaN.
        if (!hit || !(hit->distance <= maxDistance)) continue;
        visit(RaycastHit{collider, ray.GetPoint(hit->distance), hit->normal, hit->distance});
    }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layers,
                                           TriggerHandling triggers) {
    std::optional<RaycastHit> nearest;
    ForEachHit(ray, maxDistance, layers, triggers, [&](const RaycastHit& hit) {
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
    });
    return nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layers,
                                            TriggerHandling triggers) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layers, triggers, [&](const RaycastHit& hit) { hits.push_back(hit); });
    // Hits at equal distance stay in the order of the collider list.
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to, LayerMask layers) {
    // If both ends coincide the direction is zero, so nothing is hit.
    return Raycast({from, to - from}, glm::distance(from, to), layers);
}

void Physics::IgnoreLayerCollision(int layer, int otherLayer, bool ignore) {
    if (!Layers::IsValid(layer) || !Layers::IsValid(otherLayer)) {
        return EngineLog::Error("The layer matrix has no entry for {} and {}", layer, otherLayer);
    }
    // Both halves of the matrix are written, so that a lookup gives the same answer for either
    // order of the layers.
    for (const auto& [row, column] : {std::pair(layer, otherLayer), std::pair(otherLayer, layer)}) {
        gIgnoredLayers[row] &= ~Layers::MaskOf(column);
        if (ignore) gIgnoredLayers[row] |= Layers::MaskOf(column);
    }
}

bool Physics::IsLayerCollisionIgnored(int layer, int otherLayer) {
    return Layers::IsValid(layer) && Layers::Contains(gIgnoredLayers[layer], otherLayer);
}

}  // namespace ferro
