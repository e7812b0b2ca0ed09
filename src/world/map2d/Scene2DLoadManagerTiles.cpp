/*
 * Shows and hides the tiles of a map, together with the masks over them. LoadTerrainTile takes a
 * tile's material from mTiles or requests its bundle; on arrival LoadSceneTileResComplete checks
 * that the tile is still wanted, fills its material, shows it and caches it. ShowTile hands the
 * tile's texture on to its masks, and LoadMask fetches a mask's own texture when that is still
 * lacking. UnloadTerrainTile hides both, starts the cached material's time-out and marks requests
 * in flight. LoadingSceneName has to be set first, since the keys and paths are built from it.
 */
#include "assets/batch/SingleBundle.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "platform/engine/render/Texture2D.h"
#include "world/map2d/Scene2DEffectManager.h"
#include "world/map2d/Scene2DLoadManager.h"

namespace ferro {
namespace {

std::string GetTileName(int i, int j) {
    return fmt::format("{0}_{1}", i, j);
}

}  // namespace

void Scene2DLoadManager::SetTileSize(int size) {
    // The same size keeps the mesh. Tiles that have a mesh already are not touched, as
    // GiveTileMesh skips them.
    if (std::exchange(tileSize, size) == size) return;
    sharedTileMesh = CreateMesh("ScriptedMesh", static_cast<float>(size), static_cast<float>(size));
}

std::string Scene2DLoadManager::GetTileKey(std::string_view tileName) const {
    // For map "m" and tile 3, 7 the key is "m_3_7", which names the cache entry and also the
    // texture in the bundle.
    return fmt::format("{0}_{1}", LoadingSceneName, tileName);
}

Handle<GameObject> Scene2DLoadManager::FindTile(std::string_view tileName) const {
    const Handle<Transform> tile = nowSceneObjResTransform ? nowSceneObjResTransform->Find(tileName) : nullptr;
    return tile ? &tile->GetGameObject() : nullptr;
}

bool Scene2DLoadManager::LoadTerrainTile(int i, int j, std::function<void()> onDone) {
    if (i < 0 || j < 0) {
        if (onDone) BLog::LogWarning("[CSKeyPath] Invalid Terrain Tile Index: index less than 0");
        // A false answer means that onDone will not be called, so a caller must not wait for it.
        return false;
    }
    const std::string tileName = GetTileName(i, j);
    // The request keeps the scene name and key of this moment; a scene change while the bundle
    // loads is noticed by comparing them with the current ones.
    const auto request = std::make_shared<TileRequest>(LoadingSceneName, GetTileKey(tileName), FindTile(tileName));
    if (!request->tile) {
        BLog::LogWarning("[CSKeyPath] Invalid Terrain Tile Index: tile[{0}] not exist.", request->key);
        return false;
    }
    // Take also stops a time-out that is running, so a tile shown again soon after it was hidden
    // needs no load.
    if (const Ref<Material> cached = mTiles.Take(request->key)) {
        // GiveTileMesh comes first in the condition because it has to run in either mode; the tint
        // is reset just for a tile that got the screen quad now.
        if (GiveTileMesh(*request->tile) && !iSplitImage)
            Scene2DEffectManager::GetInstance().ResetBattleSceneTileMaterial(*cached);
        ShowTile(*request->tile, cached);
        if (onDone) onDone();
        return true;
    }

    mTileRequests.push_back(request);
    SingleBundle::Load(request->key, fmt::format("2dmap/{0}/{0}_{1}.ferro3d", request->scene, tileName),
                       AssetPRI::DownloadPRI_Superlative, SingleBundle::Delivery::Queued,
                       [this, request, onDone](Handle<WWWLoaderBatch> batch) {
                           // Taken off the list before completion, so UnloadTerrainTile no longer
                           // marks it. The batch is released after the bundle has been used, and
                           // onDone runs whether or not the tile could be shown.
                           std::erase(mTileRequests, request);
                           LoadSceneTileResComplete(*request, SingleBundle::LoaderOf(batch).assetBundle());
                           WWWLoaderBatch::Release(batch);
                           if (onDone) onDone();
                       });
    return true;
}

void Scene2DLoadManager::LoadSceneTileResComplete(const TileRequest& request, const Ref<Bundle>& bundle) {
    if (!request.tile) {
        return BLog::LogWarning(
            "[CSKeyPath] Loader Batch got null assetParams: scene object might has been destroyed!");
    }
    GameObject& tile = *request.tile;
    // Drops a tile that was hidden meanwhile, that belongs to a map already left, or that is no
    // longer the one under the current root.
    if (request.unloaded || request.scene != LoadingSceneName || FindTile(tile.GetName()) != request.tile) return;
    const Handle<Renderer> renderer = tile.GetComponent<Renderer>();
    if (!bundle || !renderer)
        return BLog::LogError("The tile {0} has no {1}", request.key, bundle ? "renderer" : "bundle");

    GiveTileMesh(tile);
    // Until the root of a new map is in, its tiles go onto the last one's, whose pictures must not be cached for it.
    const Ref<Material> present = renderer->GetSharedMaterial();
    // A material without a texture is filled as it is. One with a texture is replaced when the
    // current root has another map's name, and kept when it has this map's.
    if (!present || (present->GetMainTexture() && nowSceneObj->GetName() != request.scene)) {
        renderer->SetSharedMaterial(MakeAsset<Material>(ShaderManager::GetInstance().SceneSpriteAlphaShaderOrder5()));
        renderer->GetSharedMaterial()->SetName(request.key);
    }
    // A tile that already has its picture (a second load of it in flight) needs none from the bundle.
    if (!renderer->GetSharedMaterial()->GetMainTexture() && !bundle->Contains(request.key))
        return BLog::LogError("The tile bundle {0} has no texture {1}", bundle->GetName(), request.key);
    // The callback refers to locals of this function, so it has to run before the call returns.
    WebTexTool::DirectLoadAndCallBack(bundle, request.key, tile.GetName(), renderer->GetSharedMaterial(), "",
                                      TextureCategory::SceneTexture, [&](const std::string& key, const auto& response) {
                                          ShowTile(tile, response.Mat);
                                          // The new entry has no release time, which makes IsShown
                                          // true for masks that arrive later.
                                          mTiles.AddTileResCache(key, response.Mat);
                                      });
}

bool Scene2DLoadManager::GiveTileMesh(GameObject& tile) const {
    const Handle<MeshFilter> filter = tile.GetOrAddComponent<MeshFilter>();
    if (filter->GetMesh()) return false;
    filter->SetMesh(iSplitImage ? sharedTileMesh : sharedBattleSceneMesh);
    return true;
}

void Scene2DLoadManager::ShowTile(GameObject& tile, const Ref<Material>& material) {
    if (const Handle<Renderer> renderer = tile.GetComponent<Renderer>()) {
        // With isMREnabled off the material is still set, but a hidden renderer stays hidden.
        if (isMREnabled) renderer->SetEnabled(true);
        renderer->SetSharedMaterial(material);
    }
    EnableMaskRender(tile.GetName(), *material);
}

void Scene2DLoadManager::UnloadTerrainTile(int i, int j) {
    if (i < 0 || j < 0) return;
    const std::string tileName = GetTileName(i, j);
    // Masks are hidden first, so they go even when the tile itself is missing or has no renderer.
    for (const Handle<Renderer> mask : FindMasks(tileName)) mask->SetEnabled(false);
    const Handle<GameObject> tile = FindTile(tileName);
    const Handle<Renderer> renderer = tile ? tile->GetComponent<Renderer>() : nullptr;
    if (!renderer) return;

    renderer->SetEnabled(false);
    mTiles.GiveUp(GetTileKey(tileName));
    // The mark stays with the old request. Loading the tile again makes a new, unmarked one, which
    // can still show it.
    for (const auto& request : mTileRequests) request->unloaded |= request->tile == tile;
}

std::vector<Handle<Renderer>> Scene2DLoadManager::FindMasks(const std::string& tileName) const {
    std::vector<Handle<Renderer>> masks;
    // Masks of tile "3_7" are named "3_7", "3_7_2", "3_7_3" and so on. The first missing name ends
    // the search, while a quad without a renderer is merely skipped. Without a "mask" child the
    // list is empty.
    for (int number = 1; nowSceneObjMaskTransform; ++number) {
        const Handle<Transform> quad =
            nowSceneObjMaskTransform->Find(number == 1 ? tileName : fmt::format("{0}_{1}", tileName, number));
        if (!quad) break;
        if (const Handle<Renderer> mask = quad->GetComponent<Renderer>()) masks.push_back(mask);
    }
    return masks;
}

void Scene2DLoadManager::EnableMaskRender(const std::string& tileName, const Material& material) {
    const Ref<Texture2D> texture = Cast<Texture2D>(material.GetMainTexture());
    // While the last map's root is still current its masks are left alone, as their textures would
    // be looked up under the new map's name.
    if (!texture || !nowSceneObj || nowSceneObj->GetName() != LoadingSceneName) return;
    for (const Handle<Renderer> mask : FindMasks(tileName)) {
        const Ref<Material> own = mask->GetOwnMaterial();
        own->SetMainTexture(texture);
        // A mask texture from an earlier load is still in the material, so the mask can be
        // switched on at once; otherwise LoadMask does it on arrival.
        own->GetTexture(ShaderManager::MaskTexId) ? mask->SetEnabled(true) : LoadMask(tileName, mask);
    }
}

void Scene2DLoadManager::LoadMask(const std::string& tileName, Handle<Renderer> mask) const {
    // For map "m" and mask "3_7_2" this is "m_mask_3_7_2". The texture name and the tile key are
    // fixed now, since LoadingSceneName may differ when the bundle arrives.
    const std::string textureName = fmt::format("{0}_mask_{1}", LoadingSceneName, mask->GetName());
    const std::string path = fmt::format("2dmap/{0}/{1}.ferro3d", LoadingSceneName, textureName);
    const auto show = [this, mask, textureName, key = GetTileKey(tileName)](Handle<WWWLoaderBatch> batch) {
        if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
        if (const Ref<Texture2D> texture =
                mask ? SingleBundle::LoaderOf(batch).Load<Texture2D>(textureName) : nullptr) {
            texture->SetWrap(TextureWrap::Clamp);
            mask->GetOwnMaterial()->SetTexture(ShaderManager::MaskTexId, texture);
            // If the tile was given up meanwhile the mask stays off but keeps its texture, ready
            // for the next EnableMaskRender.
            mask->SetEnabled(mTiles.IsShown(key));
        } else if (mask) {
            BLog::LogError("The mask bundle lacks the texture {0}", textureName);
        }
        WWWLoaderBatch::Release(batch);
    };
    SingleBundle::Load(path, path, AssetPRI::DownloadPRI_Superlative, SingleBundle::Delivery::Queued, show);
}

}  // namespace ferro
