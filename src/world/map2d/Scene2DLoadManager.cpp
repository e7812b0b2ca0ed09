/*
 * Keeps track of the map roots during a scene change and puts decorations onto them. A new root
 * becomes current through SetCurrentSceneRootObj, UnloadPreScene then destroys the one before it,
 * and DiscardUnnotedRoot goes back to the noted root when a change is dropped. LoadComponentAsync
 * reads the cached placement list for LoadingSceneName, so both must be there before it is called.
 */
#include "world/map2d/Scene2DLoadManager.h"

#include "assets/batch/SingleBundle.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

Scene2DLoadManager& Scene2DLoadManager::GetInstance() {
    return Immortal<Scene2DLoadManager>();
}

void Scene2DLoadManager::PlaceSceneRoot(GameObject& root, std::string sceneName) {
    root.SetName(std::move(sceneName));
    root.KeepAcrossScenes();
    root.GetTransform().SetPosition({});
    if (const Handle<Transform> tiles = root.GetTransform().Find("res")) {
        // Changes the height alone; x and z stay as the root's position left them.
        tiles->SetPosition({tiles->GetPosition().x, CommonConst::TerrainHeight, tiles->GetPosition().z});
    }
}

void Scene2DLoadManager::SetCurrentSceneRootObj(Handle<GameObject> root) {
    nowSceneObj = root;
    nowSceneObjResTransform = root ? root->GetTransform().Find("res") : nullptr;
    nowSceneObjMaskTransform = root ? root->GetTransform().Find("mask") : nullptr;
}

void Scene2DLoadManager::UnloadPreScene() {
    alreadyLoadComponentFlag = false;
    // The current root becomes the noted one, and the one noted before is destroyed. A new root
    // has to become current between two calls, or both handles name the same object.
    DestroyImmediate(std::exchange(lastSceneObj, nowSceneObj));
}

void Scene2DLoadManager::DiscardUnnotedRoot(Handle<GameObject> root) {
    if (!root || root == lastSceneObj) return;
    // The noted root becomes current before the other is destroyed, so the "res" and "mask"
    // handles move back to it too.
    if (root == nowSceneObj) SetCurrentSceneRootObj(lastSceneObj);
    DestroyImmediate(root);
}

void Scene2DLoadManager::LoadComponentAsync() {
    // The flag is set before the list is looked up, so a missing list is not tried again until
    // UnloadPreScene clears it.
    if (std::exchange(alreadyLoadComponentFlag, true)) return;
    const std::string scene = LoadingSceneName;
    const std::shared_ptr<const PlacementList> placements = GetSceneComponentConfigFromCache(scene);
    if (!placements) return BLog::LogWarning("Error: [ChangeScene] Load scene component error {0}!", scene);
    BLog::Log("[key-path] [ChangeScene]load scene component async begin {0}", scene);

    // They are for the map's root of this moment, or for its first one if that has yet to arrive.
    const auto findRoot = [this, scene] {
        return nowSceneObj && nowSceneObj->GetName() == scene ? nowSceneObj : nullptr;
    };
    const Handle<GameObject> rootAtRequest = findRoot();
    for (const PrefabTransformInfoProto& placement : *placements) {
        // Captures copies of the placement and the scene name, so it depends neither on the cached
        // list nor on LoadingSceneName staying as they are.
        const auto place = [=](Handle<WWWLoaderBatch> batch) {
            // A root that was there at the request is kept to, even if another is current by now.
            const Handle<GameObject> root = rootAtRequest == Handle<GameObject>() ? findRoot() : rootAtRequest;
            if (root) PlaceDecoration(*root, placement, SingleBundle::LoaderOf(batch));
            BLog::Log("[key-path] [ChangeScene]load scene component async end");
            WWWLoaderBatch::Release(batch);
        };
        SingleBundle::Load("SceneComponent", fmt::format("2dmap/Component/{0}.ferro3d", placement.name),
                           AssetPRI::DownloadPRI_Superlative, SingleBundle::Delivery::Immediate, place);
    }
}

void Scene2DLoadManager::PlaceDecoration(GameObject& root, const PrefabTransformInfoProto& placement,
                                         const WWWLoader& loader) {
    const Handle<Transform> parent = root.GetTransform().Find("component");
    if (!parent) return;
    parent->GetGameObject().SetLayer(CommonConst::WaterLayer);
    const Handle<GameObject> decoration = loader.Instantiate();
    if (!decoration) return BLog::LogError("The decoration {0} has nothing to place", placement.name);
    decoration->SetName(placement.name);
    decoration->SetLayer(CommonConst::WaterLayer);
    // The placement is in world space, so the pose is set before the parent.
    decoration->GetTransform().SetLocalPose(placement.position, placement.rotation, placement.scale);
    decoration->GetTransform().SetParent(parent);
}

}  // namespace ferro
