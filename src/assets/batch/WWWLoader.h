#pragma once

#include <functional>
#include <optional>

#include "assets/batch/AssetPRI.h"
#include "core/ObjectPool.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class WWWLoaderBatch;
struct DownResInfo;

/// The load of one bundle path, shared by every batch that asks for that path and counted by them. Once it is done and
/// nothing holds it, the scheduler closes its bundle and takes it back; its handles die then.
class WWWLoader final : public FerroBehaviour, public IPooledObjSupporter {
    FERRO_OBJECT(WWWLoader, FerroBehaviour);

public:
    using LoadCompleteCallBackUpLayer = std::function<void(Handle<WWWLoader> loader)>;

    /// The UI caches clear this on a loader that they mean to keep.
    bool needClear = true;
    /// Printed as "Other Info" when the load fails.
    std::string AssetTypeMsgDebugOnly;

    const std::string& url() const { return mAssetUrl; }
    /// That of the first request.
    AssetPRI assetPRIType() const { return mPRIType; }
    bool loadAllAfterSelfComplete() const { return mLoadAllAfterSelfComplete; }

    bool isDone() const { return mStage == Stage::Done; }
    /// True also while it is not done.
    bool loadedSuccess() const { return mLoadResult != AssetResult::Result_Error; }
    std::string_view error() const { return loadedSuccess() ? "" : "error"; }

    /// None before the load has succeeded, and once anyone has unloaded the bundle.
    const Ref<Bundle>& assetBundle() const;

    /// These log an error and give none without a bundle.
    Ref<Asset> Load(std::string_view name) const;
    Ref<Asset> Load(std::string_view name, const TypeInfo& type) const;
    template <class T>
    Ref<T> Load(std::string_view name) const {
        return Cast<T>(Load(name, T::StaticType()));
    }
    /// The first call loads; the list is kept. Empty without a bundle.
    std::vector<Ref<Asset>> LoadAll();
    /// Null without a bundle; a routine may await that.
    std::shared_ptr<AssetRequest> LoadAsync(std::string name, const TypeInfo& type = Asset::StaticType()) const;
    std::shared_ptr<AssetRequest> LoadAllAsync() const;

    /// A copy of the bundle's main template, or of the named one, under the template's name. None without one.
    Handle<GameObject> Instantiate() const;
    Handle<GameObject> InstantiateNew(std::string_view name) const;

    void UnLoad(bool unloadAllLoadedObjects);
    /// Hands the bundle over to the caller, who must take it first and unload it later.
    void ClearWithoutUnLoadBundle();

    /// One for each time a batch has added it, and one for anyone who raises it to keep the bundle open.
    int WWWLoaderRefCount() const { return mRefCount; }
    void SetWWWLoaderRefCount(int count);
    bool CanUnLoad() const;

    /// As an error of the scripts, which raises their alert.
    static void LogErrorWithLuaStack(std::string_view content);

private:
    friend class BatchManager;

    enum class Stage { Waiting, Loading, Done };

    /// A batch that has joined before the load was done. It is passed over once that batch has been freed.
    struct Joined {
        Handle<WWWLoaderBatch> batch;
        LoadCompleteCallBackUpLayer onComplete;
    };

    void Reset() override;
    void OnDestroy() override { UnLoad(false); }

    void LoadBundleRes();
    void Download();
    void downloadDelegate(const DownResInfo& info);
    void StartLocalLoadRes();
    void LoadFromFile();
    static Routine LoadLocalAssetBundleAsync(Handle<WWWLoader> self);
    void StartWebltLoadRes();
    static Routine LoadWebAssetBundleAsync(Handle<WWWLoader> self);
    void Finish(Ref<Bundle> bundle);
    void SetLoadResult(AssetResult result);
    void WWWLoaderCallbacks();

    std::vector<Joined> mJoined;
    std::shared_ptr<BundleRequest> mBundleRequest;
    Ref<Bundle> mAssetBundle;
    std::optional<std::vector<Ref<Asset>>> mLoadObjects;
    std::string mAssetUrl;
    AssetPRI mPRIType = AssetPRI::DownloadPRI_Common;
    AssetResult mLoadResult = AssetResult::Result_Succeed;
    Stage mStage = Stage::Waiting;
    int mRefCount = 0;
    int mUnLoadFrame = 0;  ///< When the count first fell to 0; 0 until then.
    bool mUnLoaded = false;
    bool mLoadAllAfterSelfComplete = false;
};

}  // namespace ferro
