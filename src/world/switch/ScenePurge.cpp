/*
 * Passes a scene change on to the pools and caches of the other layers, each of which decides
 * itself what to drop; ReportLeaks is best called after ClearCaches, when what could go has gone.
 */
#include "world/switch/ScenePurge.h"

#include "assets/model_cache/ModelResourceManager.h"
#include "fx/effects/FxManager.h"
#include "models/PoolManager.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "ui/resources/UIResourceManager.h"

namespace ferro {

void ScenePurge::ClearCaches() {
    PoolManager::GetInstance().ClearAllCache(false);
    UIResourceManager::instance().TryUnloadUIResouce(true);
    TemplateFactoryManager::GetInstance().SubCacheTimeAfterChangeScene();
    ModelResourceManager::GetInstance().SubCacheTimeAfterChangeScene();
    FxManager::GetInstance().ReleaseAllCacheEffectTexture();
}

void ScenePurge::ReportLeaks() {
    TemplateFactoryManager::GetInstance().PrintWarningInfo();
}

}  // namespace ferro
