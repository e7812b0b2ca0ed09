/*
 * Stamps the order once, at creation: renderers that are added or activated later keep their own,
 * and a later change of `order` does nothing.
 */
#include "fx/lighting/SceneSortingOrder.h"

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

FERRO_DESCRIBE(SceneSortingOrder) {
    type.Field<&SceneSortingOrder::order>("order");
}

void SceneSortingOrder::OnCreate() {
    GetGameObject().ForEachComponentInChildren<Renderer>(
        Inactive::Skip, [this](Renderer& renderer) { renderer.SetSortingOrder(order); });
}

}  // namespace ferro
