#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "assets/model_cache/EntityType.h"
#include "core/ObjectPool.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class AnimationClip;
class Material;
class OverrideController;
class SplitAnimationUser;
class Texture;
class Texture2D;

/// Keeps the assets that models are built from, counts their users, and lets each go once it has been idle for the
/// time of its kind: one a frame at most. An asset that something still shows outlives its entry.
///
/// Look-ups change neither count nor idle time: whoever keeps an asset adds a reference.
class ModelResourceManager final : public FerroBehaviour {
    FERRO_OBJECT(ModelResourceManager, FerroBehaviour);

public:
    enum class ResCacheType {
        MaterialType,
        TextureType,
        AnimationType,
        GameObjectType,  ///< A skeleton.
        ObjectType,      ///< A mesh holder.
    };

    struct ResKey {
        ResCacheType resType;
        std::string resName;

        auto operator<=>(const ResKey&) const = default;
    };

    class ResValue;

    using Assets = std::vector<Ref<Asset>>;
    /// A material's texture properties, each with the path of its texture.
    using TextureRecord = std::vector<std::pair<std::string, std::string>>;

    ModelResourceManager();
    ~ModelResourceManager() override;

    static ModelResourceManager& GetInstance();

    /// The first asset of a key stays; none, or an empty name, is ignored. A skeleton is given as its Template, and is
    /// kept as an object below the bone root.
    void SetResCache(const Ref<Asset>& asset, ResCacheType type, std::string_view name, EntityType entityType);
    /// Answers the entry, which is unchanged if it was there before.
    Handle<ResValue> SetResCache(Assets assets, ResCacheType type, std::string_view name, EntityType entityType);
    /// The handle dies when the entry expires.
    Handle<ResValue> GetResCache(ResCacheType type, std::string_view name) const;
    bool Contains(const ResKey& key) const { return mResMap.contains(key); }
    const std::map<ResKey, Handle<ResValue>>& GetResMap() const { return mResMap; }

    /// False without such an entry.
    bool AddResRefCount(const ResKey& key);
    /// The count stops at 0, where the idle time starts anew.
    void SubResRefCount(const ResKey& key);

    Ref<Texture2D> TryGetCacheTexture2D(std::string_view name) const;
    Ref<Material> TryGetCacheMaterial(std::string_view name) const;
    Ref<Asset> TryGetCacheMesh(std::string_view name) const;
    /// A new active copy, which the caller owns.
    Handle<GameObject> TryGetCacheBone(std::string_view name) const;
    /// None also while the clips that a model must start with are on their way.
    Handle<ResValue> TryGetCacheAnim(std::string_view name) const;

    /// Shared assets, which never expire. The first of a name stays.
    void AddCommTexture2D(std::string_view name, const Ref<Texture2D>& texture);
    void AddCommCubeMap(std::string_view name, const Ref<Texture>& cubeMap);
    void AddCommMaterial(std::string_view name, const Ref<Material>& material);
    Ref<Texture2D> GetCommTexture2D(std::string_view name) const;
    Ref<Texture> GetCommCubeMap(std::string_view name) const;
    Ref<Material> GetCommMaterial(std::string_view name) const;

    /// When the material expires, the texture in each of these properties loses a reference.
    void AddMaterialTextureProperty(std::string_view materialName, TextureRecord record);
    /// Null without a record.
    const TextureRecord* GetMaterialTextureProperty(std::string_view materialName) const;

    /// Makes the idle entries older.
    void SubCacheTimeAfterChangeScene();
    /// Frees, inside the call, all that has been idle for CommonConst::ModelLeastResCacheTime.
    void ImmediateReleaseAllUnUsedCache();

private:
    void OnFrame() override;

    Handle<ResValue> CreateValue(ResKey key, EntityType entityType);
    Ref<Asset> FindAsset(ResCacheType type, std::string_view name) const;
    void ReleaseExpired(float baseCacheTime);
    void ReleaseTexturesOf(const std::string& materialName, const Material& material);

    ObjectPool<ResValue> mPool;
    std::map<ResKey, Handle<ResValue>> mResMap;
    TextMap<Ref<Texture2D>> mCommTextureMap;
    TextMap<Ref<Texture>> mCommCubemapMap;
    TextMap<Ref<Material>> mCommMaterialMap;
    TextMap<TextureRecord> mMaterialTexturePropertyInfo;
    float mCurDeltaTime = 0;
    bool mImmediateCheck = false;
};

/// One entry. That of a split animation also knows the bundle of each clip, and loads a clip when it is first played.
class ModelResourceManager::ResValue final : public PooledRecord {
public:
    using PlayAnimAfterLoad = std::function<void(int entityId, const std::string& animName)>;
    /// Clip name to bundle name; that is empty for a clip of the animation's own bundle.
    using ClipBundles = TextMap<std::string>;

    /// The asset; for an animation, the override controller that all its models share.
    Ref<Asset> obj;
    /// An animation's assets; for a split one, the clips that have arrived.
    Assets objs;

    int GetRefCount() const { return refCount; }

    /// Makes this a split animation, of which only the clips of its own bundle are loaded.
    void SetAnim2BundleName(ClipBundles bundles);
    /// Empty for a clip without a bundle of its own.
    std::string GetBundleOf(std::string_view animName) const;

    bool GetAnimationLoadCompleted() const { return loadCompletedAnim.size() >= anim2BundleName.size(); }
    /// Always true for an animation that is not split.
    bool GetOneAnimationLoadCompleted(std::string_view animName) const;
    bool GetPreLoadAnimCompleted() const { return preLoadAnimCompleted; }
    void SetPreLoadAnimCompleted(bool completed) { preLoadAnimCompleted = completed; }

    void AddReferenceFac(SplitAnimationUser& factory);
    void RemoveReferenceFac(SplitAnimationUser& factory);

    /// True when the clip can play now. Otherwise its bundle is loaded, if it has one, and `playAnimAfterLoad` is
    /// called whether or not the clip was in it: inside this call when the bundle is open, and never when it cannot be
    /// read.
    bool TryLoadAnimAssetBeforePlay(std::string_view animName, int entityId, PlayAnimAfterLoad playAnimAfterLoad);
    /// Gives a clip to all users. If one cannot take it, it does not count as loaded. False only without a clip.
    bool HandleLoadClipComplete(const Ref<AnimationClip>& clip, std::string_view animName);

private:
    friend class ModelResourceManager;

    void Reset() override;

    Handle<GameObject> boneTemplate;
    int refCount = 0;
    float lastUseTime = 0;
    float extraCacheTime = 0;
    bool preLoadAnimCompleted = true;
    ClipBundles anim2BundleName;
    std::set<std::string, std::less<>> loadCompletedAnim;
    std::vector<Handle<SplitAnimationUser>> referenceFactory;
};

/// What takes the clips of a split animation as they arrive: a template factory.
class SplitAnimationUser : public Tracked {
public:
    virtual bool AddAnimClipToAllGameObject(const Ref<AnimationClip>& clip) = 0;

    void SetDependAnimation(Handle<ModelResourceManager::ResValue> animation) { mDependAnimation = animation; }

protected:
    Handle<ModelResourceManager::ResValue> mDependAnimation;
};

}  // namespace ferro
