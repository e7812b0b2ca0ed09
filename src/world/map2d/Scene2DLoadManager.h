#pragma once

#include "assets/batch/WWWLoaderBatch.h"
#include "world/map2d/MapBackgrounds.h"
#include "world/map2d/SceneConfigCache.h"
#include "world/map2d/TileCache.h"

namespace ferro {

/// Shows a 2D map: its root, whose children "res", "mask" and "component" hold the tiles, the masks over them and the
/// decorations (see docs/content.md). Both kinds of scene change work on it; the scripts reach it through
/// TerrainHelper. Whatever arrives after its map has been left is dropped.
class Scene2DLoadManager : public SceneConfigCache, public MapBackgrounds {
public:
    /// The map that tiles, masks and decorations are looked up for; set when a scene change begins.
    std::string LoadingSceneName;
    /// Tiles without a mesh get the tile quad, or else the quad of a whole screen.
    bool iSplitImage = true;
    /// Whether a tile is switched on when it gets its texture.
    bool isMREnabled = true;

    static Scene2DLoadManager& GetInstance();

    /// Once a frame.
    void Update() { mTiles.TryClearTileResCache(); }

    /// Names a new root, keeps it across scenes and puts it and its tiles in their place.
    static void PlaceSceneRoot(GameObject& root, std::string sceneName);
    void SetCurrentSceneRootObj(Handle<GameObject> root);
    /// Destroys the root that was current at the last call, and notes the one that is current now.
    void UnloadPreScene();
    /// Destroys a root that UnloadPreScene has not noted; the noted one is then current again.
    void DiscardUnnotedRoot(Handle<GameObject> root);

    /// Places the decorations of the cached list, each when its bundle is in. Once between two UnloadPreScene.
    void LoadComponentAsync();

    /// False for a tile that the map does not have. Otherwise `onDone` is called once the tile is shown, has failed or
    /// was unloaded meanwhile: inside this call for a cached one.
    bool LoadTerrainTile(int i, int j, std::function<void()> onDone);
    /// Hides the tile and its masks. Its texture stays cached for a while.
    void UnloadTerrainTile(int i, int j);
    /// When a scene change begins: every tile starts its time-out.
    void ResetTileCache() { mTiles.GiveUpAll(); }
    /// For the tiles that get their quad from now on.
    void SetTileSize(int size);

    int GetCachedTileCount() const { return mTiles.GetCount(); }

private:
    static constexpr int kDefaultTileSize = 16;

    struct TileRequest {
        std::string scene;
        std::string key;
        Handle<GameObject> tile;
        bool unloaded = false;
    };

    static void PlaceDecoration(GameObject& root, const PrefabTransformInfoProto& placement, const WWWLoader& loader);

    Handle<GameObject> FindTile(std::string_view tileName) const;
    std::string GetTileKey(std::string_view tileName) const;
    /// True when the tile had no mesh.
    bool GiveTileMesh(GameObject& tile) const;
    void ShowTile(GameObject& tile, const Ref<Material>& material);
    void LoadSceneTileResComplete(const TileRequest& request, const Ref<Bundle>& bundle);

    std::vector<Handle<Renderer>> FindMasks(const std::string& tileName) const;
    void EnableMaskRender(const std::string& tileName, const Material& material);
    void LoadMask(const std::string& tileName, Handle<Renderer> mask) const;

    Handle<GameObject> lastSceneObj;
    Handle<GameObject> nowSceneObj;
    Handle<Transform> nowSceneObjResTransform;
    Handle<Transform> nowSceneObjMaskTransform;
    bool alreadyLoadComponentFlag = false;

    TileCache mTiles;
    std::vector<std::shared_ptr<TileRequest>> mTileRequests;  ///< In flight.
    int tileSize = kDefaultTileSize;
    Ref<Mesh> sharedTileMesh = CreateMesh("SceneTileMesh", kDefaultTileSize, kDefaultTileSize);
    Ref<Mesh> sharedBattleSceneMesh = CreateMesh("SceneBattleMesh", kScreenQuadSize.x, kScreenQuadSize.y);
};

}  // namespace ferro
