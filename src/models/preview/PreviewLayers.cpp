/*
 * Keeps one table of former layers for all previews, filled by Assign and emptied object by object
 * by Restore. Inactive children are included.
 */
#include "models/preview/PreviewLayers.h"

#include <unordered_map>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct FormerLayers : std::unordered_map<Handle<GameObject>, int> {};

}  // namespace

void PreviewLayers::Assign(GameObject& root, int layer) {
    auto& former = Immortal<FormerLayers>();
    std::erase_if(former, [](const auto& entry) { return !entry.first; });
    root.ForEachComponentInChildren<Transform>(Inactive::Include, [&](const Transform& transform) {
        // An existing entry is kept: an object on layer 0, assigned 8 and then 9, returns to 0.
        former.emplace(transform.GetGameObject(), transform.GetGameObject().GetLayer());
    });
    root.SetLayerWithChildren(layer);
}

void PreviewLayers::Restore(GameObject& root) {
    auto& former = Immortal<FormerLayers>();
    if (former.empty()) return;
    root.ForEachComponentInChildren<Transform>(Inactive::Include, [&](const Transform& transform) {
        if (const auto entry = former.extract(transform.GetGameObject())) entry.key()->SetLayer(entry.mapped());
    });
}

}  // namespace ferro
