/*
 * Loads a whole scene in two stages: the scene's bundle and level, then a second bundle with a
 * template of static objects. Each load carries a number, and both LoadScene and Abandon raise the
 * current one. A callback or coroutine that finds its number outdated stops without reporting, and
 * bundles that arrive late are still released.
 */
#include "world/switch/SceneLoadManager.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/SingleBundle.h"
#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Template.h"
#include "world/map2d/MapPaths.h"

namespace ferro {

SceneLoadManager& SceneLoadManager::GetInstance() {
    return Immortal<SceneLoadManager>();
}

std::string SceneLoadManager::GetExtraName(std::string_view sceneName) {
    return fmt::format("{0}_prefab", sceneName);
}

// Also used by the scene switch. The static batching needs the instance, so it comes after
// Instantiate; a missing template and a failed instance both give false.
bool SceneLoadManager::PlaceExtraObjects(std::string_view sceneName, const Ref<Bundle>& bundle) {
    const Ref<Template> source = FerroInterfaceAdapter::Load<Template>(bundle, GetExtraName(sceneName));
    const Handle<GameObject> objects = source ? source->Instantiate() : nullptr;
    if (objects) MeshRenderer::CombineStatic(*objects);
    return static_cast<bool>(objects);
}

void SceneLoadManager::LoadScene(std::string sceneName, std::function<void(bool loaded)> onSceneLoad) {
    BLog::Log("[key-path] [ChangeScene] 2.1.1 - Load scene ferro file begin {0}", sceneName);
    // The number rises before the name is checked, so even a call without a name ends the load
    // before it. If load 4 is waiting and this one becomes 5, the callbacks of 4 no longer match.
    const Load load{++mLoadNumber, std::move(sceneName), std::move(onSceneLoad)};
    if (load.sceneName.empty()) {
        BLog::LogError("[key-path] [ChangeScene] A whole scene without a name cannot be loaded");
        return load.OnSceneLoad(false);
    }
    SingleBundle::Load("SceneLoad", MapPaths::GetSceneFileBundle(load.sceneName), AssetPRI::DownloadPRI_Superlative,
                       SingleBundle::Delivery::Queued, [this, load](Handle<WWWLoaderBatch> batch) {
                           if (!WWWLoaderBatch::CheckBatchValid(batch)) {
                               if (load.number == mLoadNumber) load.OnSceneLoad(false);
                               return;
                           }
                           // The coroutine is started before the release, because it has to ask
                           // for the level while the bundle is still held.
                           if (load.number == mLoadNumber) ClientRoot::StartCoroutineFunc(LoadSceneAsset(load));
                           WWWLoaderBatch::Release(batch);
                       });
}

void SceneLoadManager::Abandon() {
    ++mLoadNumber;
    SceneLoader::CancelPendingLoads();
}

// Takes the load by value, since the coroutine outlives the callback that starts it.
Routine SceneLoadManager::LoadSceneAsset(Load load) {
    const std::shared_ptr<Operation> scene = FerroInterfaceAdapter::LoadLevelAsync(load.sceneName);
    BLog::Log("[key-path] [ChangeScene] 2.1.2 - Load scene ferro file end");
    co_await scene;
    // Another load may have begun, or this one been abandoned, during the wait.
    if (load.number != mLoadNumber) co_return;

    const std::string path = MapPaths::GetSceneFileBundle(GetExtraName(load.sceneName));
    SingleBundle::Load(
        "loadscene:" + path, path, AssetPRI::DownloadPRI_Superlative, SingleBundle::Delivery::Queued,
        [this, load](Handle<WWWLoaderBatch> batch) {
            const bool isWanted = load.number == mLoadNumber;
            // A missing template is only logged: the scene itself is in, so the caller still gets
            // true.
            if (isWanted && !PlaceExtraObjects(load.sceneName, SingleBundle::LoaderOf(batch).assetBundle())) {
                BLog::LogError("The scene {0} has no template {1}", load.sceneName, GetExtraName(load.sceneName));
            }
            WWWLoaderBatch::Release(batch);
            if (isWanted) load.OnSceneLoad(true);
        });
}

}  // namespace ferro
