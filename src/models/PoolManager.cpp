/*
 * Passes the per-frame pool update to the template factories and then to the effects, while cache
 * clearing goes to the effects alone; it holds no state.
 */
#include "models/PoolManager.h"

#include "fx/effects/FxManager.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

PoolManager& PoolManager::GetInstance() {
    return Immortal<PoolManager>();
}

void PoolManager::OnUpdate() {
    TemplateFactoryManager::GetInstance().PoolUpdate();
    FxManager::GetInstance().PoolUpdate();
}

void PoolManager::ClearAllCache(bool clearHighWeightResource) {
    FxManager::GetInstance().ClearAllCache(clearHighWeightResource);
}

}  // namespace ferro
