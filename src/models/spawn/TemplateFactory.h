#pragma once

#include <memory>

#include "assets/model_cache/ModelResourceManager.h"

namespace ferro {

class ObjectSpawn;

/// The template that all models of one key are copied from. The first model to ask loads it through its spawner and is
/// first in line; the others wait behind it. TemplateFactoryManager makes, serves and ends the factories.
class TemplateFactory final : public SplitAnimationUser {
public:
    enum class FactoryStatus {
        EMPTY,    ///< Nobody is loading.
        LOADING,  ///< Bundles or textures are on their way.
        READY,    ///< All is in, and the loader has yet to build the template from it.
        Created,
    };

    explicit TemplateFactory(std::string templateKey);

    const std::string& GetTemplateKey() const { return mTemplateKey; }

    FactoryStatus GetFactoryStatus() const { return mStatus; }
    void SetFactoryStatus(FactoryStatus status) { mStatus = status; }
    bool IsEmpty() const { return mStatus == FactoryStatus::EMPTY; }
    bool IsReady() const { return mStatus == FactoryStatus::READY; }
    bool IsCreated() const { return mStatus == FactoryStatus::Created; }
    bool IsReadyOrCreated() const { return IsReady() || IsCreated(); }
    bool IsInvalidStatus() const { return IsReadyOrCreated() && !mGameObject; }

    /// Has that model's spawner called back in the first pass that finds the template in.
    void AddRequestEntityID(int id);
    /// A model counts once, however often it is added.
    void AddRefCount(int id);
    void SubRefCount(int id);
    int GetRefCount() const { return static_cast<int>(mRefEntityIdList.size()); }

    /// Drops what an earlier load has left, and puts `loader` first in line.
    void BeginLoad(ObjectSpawn& loader);
    /// Gives the load up. Whoever waits goes on waiting, for the load that the next request starts.
    void FailLoad();
    void SetFinishedLoadAsset(bool finished) { mFinishedLoadAsset = finished; }
    void AddThreadTextureCnt() { ++mPendingTextureCount; }
    void AddCompleteThreadTextureCount() { --mPendingTextureCount; }
    bool AllDependAssetAreReady() const { return mFinishedLoadAsset && mPendingTextureCount <= 0; }
    bool TrySetFactoryReady();
    /// Takes over a reference in the resource cache, and holds it as long as the template.
    void AddDependResKey(ModelResourceManager::ResKey key) { mDependResKeyList.push_back(std::move(key)); }

    /// Takes the object over, unless the factory is in use and has a template already.
    bool SetTemplateGameObject(Handle<GameObject> object);
    Handle<GameObject> GetTemplateGameObject() const { return mGameObject; }
    /// An active copy; an empty object, with a warning, when there is no template.
    Handle<GameObject> Produce() const;

    bool GetAllAnimationLoadCompleted() const;
    /// See ResValue's function of this name.
    bool TryLoadAnimAssetBeforePlay(std::string_view animName, int entityId,
                                    ModelResourceManager::ResValue::PlayAnimAfterLoad playAnimAfterLoad);
    bool AddAnimClipToAllGameObject(const Ref<AnimationClip>& clip) override;

private:
    friend class TemplateFactoryManager;

    /// Scripts run inside this.
    void UpdateWaitingList();
    void ReplaceLostLoader();
    bool CheckNeedDestroy(float cacheTime) const;
    void SubCacheTimeAfterChangeScene();
    /// Back to no load, no template and no references in the cache. The status stays.
    void ResetStatus();
    void ClearDependResKey();

    std::string mTemplateKey;
    Handle<GameObject> mGameObject;
    FactoryStatus mStatus = FactoryStatus::EMPTY;
    std::vector<int> mRefEntityIdList;
    std::vector<int> mWaitingEntityIdList;
    std::weak_ptr<ObjectSpawn> mLoader;
    std::vector<ModelResourceManager::ResKey> mDependResKeyList;
    float mLastUseTime;
    bool mFinishedLoadAsset = false;
    int mPendingTextureCount = 0;  ///< Its entries in the AsyncTextureBook, which outlast a reset.
};

std::string_view ToString(TemplateFactory::FactoryStatus status);

}  // namespace ferro
