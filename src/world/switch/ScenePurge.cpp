#include "world/switch/ScenePurge.h"

#include "fx/effects/FxManager.h"

namespace ferro {

void ScenePurge::ClearCaches() {
    FxManager::GetInstance().ReleaseAllCacheEffectTexture();
}

void ScenePurge::ReportLeaks() {}

}  // namespace ferro
