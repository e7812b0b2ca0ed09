#pragma once

#include <memory>

#include "assets/batch/WWWLoaderBatch.h"
#include "models/VisualPropertyInfo.h"
#include "models/spawn/TemplateFactory.h"

namespace ferro {

/// Turns the description of one model into its scene object: it joins the factory of the model's template key, loads
/// the bundles if nobody has, and shows a dummy while they must be downloaded.
///
///     auto spawn = std::make_shared<SingleSkinObjectSpawn>(id, sceneKey, type, useDummyRes, vpi->getRapidCreate());
///     spawn->RegisterLoadCompleteEvent([&] { Place(spawn->Generate(false)); });
///     spawn->GenerateByTemplateFactory(vpi->GetSingleSkinTemplateKey(), vpi);
///
/// It is always held by std::shared_ptr, since its loads go on for the factory after its model has called Destroy.
/// Meshes live as long as a renderer shows them: nobody destroys one by hand.
class ObjectSpawn : public std::enable_shared_from_this<ObjectSpawn> {
public:
    using LoadCompleteHandle = std::function<void()>;
    using LoadPartCompleteHandle = std::function<void()>;

    /// The dummy's template, and that of the round shadow under a model.
    static constexpr const char* CircleShadowResPath = "model/prefab/circleshadow_prefab.ferro3d";
    /// Degrees that every model leans about the x axis, to stand on a map that is seen from the front.
    static inline float AdjustAngleFor2D = 60;

    ObjectSpawn(int id, int sceneKey, EntityType entityType, bool useDummyRes, bool rapidCreate);
    ObjectSpawn(const ObjectSpawn&) = delete;
    virtual ~ObjectSpawn();

    /// The spawner of a model, from its construction until Destroy; else null.
    static std::shared_ptr<ObjectSpawn> Find(int modelId);
    static int GetLivingCount();

    /// Gives up the model's references, destroys its object and drops the handlers.
    virtual void Destroy();

    /// Called for each dummy and once for the real object, and then dropped. It is to take the object with Generate.
    void RegisterLoadCompleteEvent(LoadCompleteHandle handler) { LoadCompleteEvent = std::move(handler); }
    /// Waits for the template of that key, and loads it if nobody else does. On a dummy it shows that instead. A dummy
    /// may be reported inside this call; the real object comes with a pass of the factories.
    void GenerateByTemplateFactory(std::string templateKey, std::shared_ptr<VisualPropertyInfo> vpi);
    /// The object to show, which becomes the current one; the caller disposes of the one before. With `notFromTemplate`
    /// it is built from the changed parts, and when that fails it is none and nothing changes.
    Handle<GameObject> Generate(bool notFromTemplate);

    /// One of the two ends a change of parts, and both are dropped first. `onComplete` is to call Generate(true).
    void RegisterPartCompleteEvent(LoadPartCompleteHandle onComplete, LoadPartCompleteHandle onFailed);
    /// Loads the model anew with those parts replaced; it may end inside this call. Only the multi-part spawner does
    /// anything. The current object stays as it is meanwhile.
    virtual void ChangeElement(const VisualPropertyInfo& /*vpi*/) {}
    /// What the model shows: the description that it began with, or the merged one of the last change that succeeded.
    const std::shared_ptr<VisualPropertyInfo>& GetVisualInfo() const { return mVisualInfo; }

    /// What Generate gave last, dummy or real.
    Handle<GameObject> GetObject() const { return mGameObject; }
    /// The model has pooled the object, so Destroy must leave it.
    void ResetObject() { mGameObject = nullptr; }
    /// The copies are the caller's; none without a current object.
    Handle<GameObject> GetCurrentGameObjectCopy() const;
    /// Of the template, or of the current object once parts have been changed; `isRealRaw` tells which.
    Handle<GameObject> GetRawGameObjectCopy(bool& isRealRaw) const;

    bool IsUsingDummy() const { return mIsUseDummyRes; }
    void SetUsingDummy(bool useDummy) { mIsUseDummyRes = useDummy; }

    int GetId() const { return mId; }
    EntityType GetEntityType() const { return mEntityType; }
    const std::shared_ptr<TemplateFactory>& GetTemplateFactory() const { return mTemplateFactory; }

    /// The factory's answers, unless a change of parts has brought other animations. Without a factory all counts as
    /// loaded and nothing can play.
    bool GetAllAnimationLoadCompleted() const;
    bool TryLoadAnimAssetBeforePlay(std::string_view animName,
                                    ModelResourceManager::ResValue::PlayAnimAfterLoad playAnimAfterLoad);

    /// Sets the texture and counts a reference to it in the cache. False when the material has no such property.
    static bool TrySetModelMaterialTexture(const std::string& propertyName, const std::string& textureName,
                                           const Ref<Texture2D>& texture, const Ref<Material>& material);

protected:
    using ResCacheType = ModelResourceManager::ResCacheType;
    /// Tells one load of this spawner from the next, so that the callbacks of one that was given up do nothing.
    using LoadId = int;

    /// Starts to load the template from a description that may yet be invalid.
    virtual void CreateWithConfig(const VisualPropertyInfo& vpi) = 0;
    /// Puts the loaded parts on `root` and answers it; none when that fails.
    virtual Handle<GameObject> CombineGameObject(Handle<GameObject> root, bool /*changeElement*/) { return root; }
    /// Forgets the load under way and what it has brought.
    virtual void AbandonLoad();

    LoadId GetCurrentLoad() const { return mLoad; }
    bool IsCurrent(LoadId load) const { return load == mLoad; }
    bool IsChangingElement() const { return mIsChangedElement; }
    /// From here on, what is loaded is this model's own and not the template's.
    void BeginChange(std::shared_ptr<VisualPropertyInfo> merged);
    /// The description that is being loaded.
    VisualPropertyInfo& GetLoadingInfo() const { return mChangedInfo ? *mChangedInfo : *mVisualInfo; }

    /// Loads the bundles of those resource paths. `onLoaded` gets a valid batch of a load that is still wanted, and
    /// releases it. A batch that fails, fails the load.
    void LoadBundles(std::string batchName, const std::vector<std::string>& paths, bool immediate,
                     WWWLoaderBatch::BatchComplete onLoaded);
    void FailLoad();
    /// The bundles are in; only textures may still be on their way.
    void AllAssetsLoadComplete();

    std::string GetResPath(std::string_view resName) const;
    /// Makes it mTemplateGameObject. True when the factory has taken it over; else it is kept out of sight.
    bool SetTemplateGameObject(Handle<GameObject> object);
    /// Keeps a cache entry for as long as the template, or as this spawner once parts have been changed.
    void AddDependResKey(ResCacheType type, const std::string& resName);

    /// The cached material, or else that of the bundle, which is cached. The load then waits for its textures. Scripts
    /// may run inside these two, and the load may have failed by their end.
    Ref<Material> LoadMaterialAsset(const WWWLoader& mainAssetLoader, const std::string& matPath);
    /// Waits for the textures that a cached material lacks, and loads those that nobody else does.
    void CheckMaterialTextureHasInit(const std::string& matPath, const Ref<Material>& material);

    const int mId;
    const int mSceneKey;
    const EntityType mEntityType;
    const bool mRapidCreate;
    bool mAlreadyDestroyed = false;
    std::string mTemplateKey;
    std::shared_ptr<TemplateFactory> mTemplateFactory;
    /// The skeleton that is being dressed: the factory's template, or else this spawner's own until Generate.
    Handle<GameObject> mTemplateGameObject;
    /// The animations of the change under way.
    Handle<ModelResourceManager::ResValue> mChangedAnimation;

private:
    friend class TemplateFactory;
    friend struct AsyncTextureBook;

    struct TextureRequest {
        std::string propertyName;
        std::string textureName;
        std::string keyName;  ///< In the AsyncTextureBook.
    };

    void StartLoad();
    void OpenBatch(std::string batchName, const std::vector<std::string>& paths, bool immediate,
                   WWWLoaderBatch::BatchComplete onComplete);
    bool IsWanted(LoadId load) const;
    void AssetNotFoundHandle(const WWWLoaderBatch& batch, const std::string& url);
    /// Whether the load's progress is kept by the factory and not here.
    bool LoadsForFactory() const { return mTemplateFactory && !mIsChangedElement; }
    /// Ends a load that is not the factory's, if its bundles and textures are all in.
    void TryComplete();
    void CallLoadCompleteEvent();

    Handle<GameObject> GetObjectFromTemplateFactory();
    Handle<GameObject> GenerateOwn();
    Handle<GameObject> GenerateDummy() const;
    void LoadDummyAsset();
    void ASyncLoadingDummyAsset();

    void LoadAllTextureByConfig(const std::string& matPath, const Ref<Material>& material,
                                const ModelResourceManager::TextureRecord& textures);
    void MatTexturesLoadingComplete(Handle<WWWLoaderBatch> batch, const std::string& matPath,
                                    const Ref<Material>& material, const std::vector<TextureRequest>& requests) const;
    void DecodeTextureFromBundleDirectly(const WWWLoader& mainAssetLoader, const Ref<Material>& material,
                                         const TextureRequest& request) const;

    LoadCompleteHandle LoadCompleteEvent;
    LoadPartCompleteHandle LoadPartCompleteEvent;
    LoadPartCompleteHandle LoadPartFailedEvent;
    std::shared_ptr<VisualPropertyInfo> mVisualInfo;
    std::shared_ptr<VisualPropertyInfo> mChangedInfo;      ///< Of the change under way.
    Handle<ModelResourceManager::ResValue> mOwnAnimation;  ///< Of the last change that succeeded.
    Handle<GameObject> mGameObject;
    std::vector<ModelResourceManager::ResKey> mDependResKeyList;
    LoadId mLoad = 0;
    bool mIsUseDummyRes;
    bool mIsChangedElement = false;
    // The progress of a load that is not the factory's.
    bool mFinishedLoadAsset = false;
    int mPendingTextureCount = 0;
};

}  // namespace ferro
