/*
 * Loads the one bundle that a configuration names, instantiates its template as the model, then
 * releases the batch and completes the load.
 */
#include "models/spawn/PrefabObjctSpawn.h"

#include "core/Paths.h"

namespace ferro {

void PrefabObjctSpawn::CreateWithConfig(const VisualPropertyInfo& vpi) {
    if (!vpi.CheckIsValidPrefab()) {
        BLog::LogWarning("Create prefab object Spawn failed:invalid VisualPropertyInfo");
        return FailLoad();
    }
    LoadBundles("ItemPrefabObjectSpawn", {Paths::GetAssetPath(vpi.prefabName())}, false,
                [this](Handle<WWWLoaderBatch> batch) { AssetLoadingComplete(batch); });
}

void PrefabObjctSpawn::AssetLoadingComplete(Handle<WWWLoaderBatch> batch) {
    // The front loader is the only one, as CreateWithConfig asks for one path.
    SetTemplateGameObject(batch->dependentLoaderQueue().front()->Instantiate());
    WWWLoaderBatch::Release(batch);
    AllAssetsLoadComplete();
}

}  // namespace ferro
