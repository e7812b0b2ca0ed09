#pragma once

#include <limits>
#include <map>

#include "assets/ResCommon.h"
#include "assets/batch/WWWLoaderBatch.h"
#include "platform/binding/LuaValue.h"
#include "ui/resources/UILoadResource.h"
#include "ui/toolkit/UIAtlas.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {

class Template;
class UIDynamicAtlas;
struct TextureDecoderResponseInfo;

enum class ResourceType { Type_Atlas, Type_IconBundle, Type_IconTexture, Type_Frame, Type_DynamicAtlas };

/// How one resource is held.
struct RemoveResInfo {
    static constexpr float kHeld = std::numeric_limits<float>::max();

    int count = 0;
    float time = kHeld;  ///< Since when it has had no holder.
    ResourceType resourceType = ResourceType::Type_Atlas;
};

/// Loads what the widgets draw with, counts who holds it, and frees it a cache time after the last has let go. Widgets
/// reach it through the resource locator. A relative path is one below "/assetbundle/<platform>", with its leading "/".
///
/// Any completion may run inside the call that asks, and scripts may run inside any call that can bind an atlas.
class UIResourceManager final : public FerroBehaviour {
    FERRO_OBJECT(UIResourceManager, FerroBehaviour);

public:
    /// Set once the scripts have started.
    static inline bool mRealSynchronization = false;

    // In seconds.
    static inline float MinResCacheTime = 60;
    static inline float MaxResCacheTime = 180;
    static inline float IconCacheTime = 5;
    static inline float DynamicCacheTime = 5;
    static inline float AtlasRemoveRepeatrate = 1;

    /// Gives the locator what it needs before there is a manager.
    static void InitDelegate();
    /// Makes the one manager and fills the hooks of the locator and of the toolkit.
    static void CreateInstance();
    static UIResourceManager& instance();

    /// The cache time of atlases and icon textures, kept between the two bounds.
    static float GetCommonCacheTime() { return mResCacheTime; }
    static void SetCommonCacheTime(float seconds);
    /// A time for one key can only lengthen that of its type.
    void SetResCacheTime(std::string key, float time) { ResCacheTimeDic[std::move(key)] = time; }
    float GetResCacheTime(ResourceType type, std::string_view key) const;

    /// An object holds one resource at most: a second is ignored. Without an object, it only makes sure that the
    /// resource expires.
    void AddResRefMap(Handle<GameObject> obj, std::string_view name, ResourceType sType);
    void ReduceResRefCount(Handle<GameObject> obj);
    const UIAtlas::SpriteAtlasMap& GetResObjRefMap() const { return ResObjRefMap; }

    /// Frees what has expired, at most once a second; with `force`, all that is not held, at once.
    void TryUnloadUIResouce(bool force);
    /// After a resource update: frees all but the preloaded bundles, held or not.
    void Reload();
    void ReloadSetting();

    /// Loads one bundle and others beside it, by relative paths. `fun` must release the batch. None for an empty path.
    static Handle<WWWLoaderBatch> AddWWWLoaderQueueToBatch(std::string_view MainAssetUrl,
                                                           const std::vector<std::string>& dependes,
                                                           WWWLoaderBatch::BatchComplete fun, AssetPRI assetPRIType);

    /// What is shown while the real thing is downloaded; none until the scripts have chosen it.
    static Ref<Texture> GetDefaultIconTexture();
    static Ref<Texture> GetDefaultAtlasTexture();

    // Atlases: UIResourceManagerAtlases.cpp

    static std::string GetAtlasPath(std::string_view atlas, bool frameEffect);
    static std::string GetAtlasFullPath(std::string_view atlas, bool frameEffect);

    /// A loaded atlas, which `obj` then holds. Otherwise it starts a load, calls `fun` when that has ended, and answers
    /// none or the stand-by atlas.
    Handle<UIAtlas> GetAtlas(Handle<GameObject> obj, std::string_view name, voidDelegate fun, bool frameEffect);
    /// By names, or by relative paths, among which may be icon bundles. `fun` is called once, whatever has failed.
    void GetAtlases(const std::vector<std::string>& atlasList, voidDelegate fun, bool absolutePath);
    /// Has the sprite wait for its atlas, unless that is loaded. True when it was waiting already.
    bool CheckDecodingAtlas(Handle<UISprite> sp);

    /// Calls back once: with an array of the names when the atlas is there, with nil when the name is empty or its load
    /// fails or ends in the stand-by atlas; possibly inside the call. Never when the stand-by atlas serves the name
    /// already.
    void GetSpritesInAtlas(std::string name, LuaFunction callback);
    /// These two keep the atlas until the next reload.
    void PreLoadAtlas(std::string atlasname);
    void PreLoadDefaultAtlas(std::string atlasname, std::string spritename);

    // Icons: UIResourceManagerIcons.cpp

    static bool IsIconPath(std::string_view name);
    static std::string GetUrlFromIconPath(std::string_view iconPath);
    static std::string GetIconPathFromUrl(std::string_view url);

    /// Gives the widget its icon if the bundle is there. Otherwise it starts a load and calls `fun` when that has
    /// ended.
    void GetIcon(Handle<UITexture> t, std::string_view iconName, std::string_view iconPath, voidDelegate fun);
    void LoadIcon(std::string_view iconPath, voidDelegate fun);
    void PreloadDefaultIcon(std::string iconbundle, std::string iconname);
    /// Keeps a bundle of the type "Icon" or "Dynamic" for good.
    void PreLoadRes(std::string resName, std::string type);

    // Dynamic icons: UIResourceManagerDynamic.cpp

    static bool IsDynamicPath(std::string_view name);

    /// Made when there is none.
    UIDynamicAtlas& DynamicAtlasController();
    /// Gives the widget its icon, loading the bundle if need be, and then calls `fun`.
    void GetDynamic(Handle<UITexture> uiTexture, std::string_view iconName, std::string_view dynamicPath,
                    voidDelegate fun);
    void LoadDynamic(std::string_view dynamicPath, voidDelegate fun);

    // Windows: UIResourceManagerWindows.cpp

    /// The atlases and icon paths that the next LoadWindow loads beside the layout.
    std::vector<std::string> loadPanelRefAtlas;
    std::vector<std::string> loadPanelRefIcon;

    /// Tells the record when the listed resources are in, and gives the window manager an object of the layout.
    void LoadWindow(const GameUIManager::Window& window);
    /// Calls back with a new object of that layout, or with nil when its bundle has none; never when the bundle fails.
    /// The atlases are loaded too, but not waited for.
    void LoadPrefab(const std::string& name, LuaFunction callback, const std::vector<std::string>& dependAtlas);

    /// The widgets that are pushed in one frame load together and appear together. A label is hidden until then.
    void PushSpriteIntoResInitList(Handle<UISprite> sp);
    void PushTextureIntoResInitList(Handle<UITexture> tex);
    void PushLabelIntoResInitList(Handle<UILabel> lb);
    /// Starts the loads of the pushed widgets.
    void ProcessResRequest();

private:
    struct WindowTemplateInfo {
        Handle<GameObject> windowObj;  ///< Empty until the layout has been loaded.
        float timeOut = 0;
        float startTime = 0;  ///< Of its last use.
    };

    struct ContentGroup {
        std::vector<Handle<UISprite>> sprites;
        std::vector<Handle<UITexture>> textures;
        std::vector<Handle<UILabel>> labels;
    };

    static std::string ToFullPath(std::string_view relativePath);
    /// The file's name without its folder and ending.
    static std::string GetBaseName(std::string_view path);
    static void ChangeHolds(Handle<WWWLoader> loader, int change);

    void OnCreate() override;
    void BindLocator();
    void BindToolkit();
    void DropHold(std::string_view key);
    void ReleaseExpired(bool force);
    void RemoveResData(const std::string& name, ResourceType sType);

    Handle<UIAtlas> GetAtlasInternal(Handle<GameObject> obj, const std::string& name, voidDelegate fun,
                                     bool frameEffect);
    Handle<UIAtlas> FindAtlas(std::string_view name) const;
    Handle<GameObject> FindAtlasObject(std::string_view name) const;
    ResourceType GetAtlasType(std::string_view name) const;
    void LoadAtlasBundle(std::string_view path, AssetPRI priority, voidDelegate fun);
    void InstantiateUIResource(Handle<WWWLoader> loader);
    Handle<UIAtlas> CloneAtlas(const WWWLoader& loader, const std::string& name);
    void DecodeResByWebTexTool(UIAtlas& atlas, const Ref<Bundle>& bundle);
    void DecodeUIAtlasCallback(const std::string& name);
    void AnswerSpriteNames(const std::string& name, Handle<UIAtlas> atlas);
    void ProcessSyncRequest(const std::string& atlas);
    Handle<UIAtlas> PinAtlas(const std::string& name);
    bool MakeWayForDefaultAtlas(std::string_view name);
    void ReleaseAtlasData(const std::string& atlasPath);

    void GiveCachedIcon(Handle<UITexture> t, const std::string& key, const Ref<Texture>& texture);
    void BindIcon(Handle<UITexture> t, const std::string& key, std::string_view iconName, std::string_view iconPath);
    void DecodeIconByWebTexTool(const std::string& keyName, std::string resName, Ref<Material> mat,
                                const Ref<Bundle>& bundle);
    void DecodeIconCallback(const std::string& name, const TextureDecoderResponseInfo& info);
    void InstantiateIconResource(const WWWLoaderBatch& batch);
    bool HasDefaultIconToShow() const;
    void ShowDefaultIcon(Handle<UITexture> t) const;
    bool MakeWayForDefaultIcon(const std::string& relativePath);
    void DropDefaultIcon();
    bool IsPinnedIconBundle(std::string_view iconPath) const;
    void ReleaseIconTexture(const std::string& key);
    void ReleaseIconCacheBundle(const std::string& iconPath);

    void BindDynamic(Handle<UITexture> uiTexture, std::string_view iconName, const std::string& name);
    bool CheckDynamicIcon(const std::string& name, const std::string& iconName);
    void InstantiateDynamicResource(const WWWLoaderBatch& batch);
    void ReleaseDynamicAtlas(const std::string& dynamicName);

    static void BindWindows();
    std::vector<std::string> getWindowRefResourceByLua() const;
    void LoadWindowResources(const GameUIManager::Window& window);
    void LoadWindowEnd(Handle<WWWLoaderBatch> batch, GameUIManager::StaticWindow& window);
    static Ref<Template> LoadTemplate(const WWWLoaderBatch& batch);
    void ReleaseOneExpiredTemplate();
    void ReleaseAllTemplates();
    void LoadAtlas(ContentGroup group);
    static void ShowContent(const ContentGroup& group);

    static inline Handle<UIResourceManager> mInst;
    static inline float mResCacheTime = 60;

    UILoadResource mLoadedResources;
    UIAtlas::SpriteAtlasMap ResObjRefMap;
    std::map<std::string, RemoveResInfo, std::less<>> RemoveResInfoMap;
    TextMap<float> ResCacheTimeDic;
    float mLastTickTime = 0;

    /// What a name is served with: its atlas, or after a failed load the stand-by atlas.
    TextMap<Handle<UIAtlas>> AtlasDic;
    TextMap<Handle<UIAtlas>> DecodingAtlas;
    TextMap<std::vector<Handle<UISprite>>> mSyncSpriteList;
    TextMap<std::vector<LuaFunction>> SpritesInAtlasCallback;
    Handle<UIAtlas> mdefaultAtlas;

    // The manager counts as one holder of each loader that it lists.
    TextMap<Handle<WWWLoader>> IconBundleCacheMap;
    TextMap<Ref<Texture>> TextureCacheMap;
    TextMap<std::vector<Handle<UITexture>>> UITextureList;
    Handle<WWWLoader> mDefaultIconBundle;
    Ref<Texture> mDefaultIconTexture;
    std::string mDefaultIconName;

    Handle<UIDynamicAtlas> _DynamicAtlasController;
    TextMap<Handle<WWWLoader>> DynamicBundleCacheMap;

    // The preloads, by relative path. These batches are never released.
    TextMap<Handle<WWWLoaderBatch>> IconLoaderBatchDic;
    TextMap<Handle<WWWLoaderBatch>> DynamicLoaderBatchDic;

    /// By layout name.
    std::map<std::string, WindowTemplateInfo> WindowTemplate;
    ContentGroup mCreateList;
};

}  // namespace ferro
