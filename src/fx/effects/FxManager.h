#pragma once

#include <deque>

#include "assets/pools/GameObjectPool.h"
#include "fx/effects/EffectDependInfo.h"
#include "fx/effects/ParticleInstance.h"

namespace ferro {

class SceneFx;
class Texture2D;
class WWWLoader;
class WWWLoaderBatch;
struct TexDecoderResult;

/// Turns the name of an effect, in any letter case, into a live effect object. It loads and expires the templates,
/// pools the objects, keeps to the particle budget and ticks the scene effects. Main thread only.
///
/// Scripts can make further managers, which must be shared pointers. Those only preload, and nothing uses their
/// templates.
class FxManager : public std::enable_shared_from_this<FxManager> {
public:
    static constexpr std::string_view FakeGameObjectName = "_tempFxObj";
    static constexpr std::string_view HighLevelEffectPoolName = "_gjpool";
    static constexpr std::string_view MidLevelEffectPoolName = "_zjpool";

    /// The bundle of the effects' shaders. When it is empty, the dependency file's entry "Shader" lists them.
    static inline std::string m_EffectShader = "dependencies_shader";
    /// Hook: whether the boot progress screen exists. Loads are held back while it does.
    static inline std::function<bool()> isFirstScreenUp;

    /// The shared manager, kept in `Immortal<std::shared_ptr<FxManager>>()`. Loads under way hold it too, so one that
    /// is let go of lasts until they end.
    static FxManager& GetInstance();
    /// Sends out the loads that were held back; without a client root it drops them.
    static void OnFirstScreenClose();

    FxManager();
    ~FxManager();

    /// None only for an empty name. While the template loads the effect waits with a placeholder. It gets one for good
    /// when all effects are hidden, and over the particle budget unless it is forced or has the weight UI.
    Handle<ParticleInstance> CreateParticleInstance(std::string_view name, Vector3 pos, FxWeight createrWeight,
                                                    LuaFunction sucCallBack, bool forceCreate, FxHideStrategy strategy);
    static std::string GetFxPoolName(std::string_view name, FxHideStrategy strategy);

    /// Loads a template and calls back when that has ended, well or not. False, and no call, for a name that has a
    /// template or a pending preload.
    bool PreLoadCommonFxTemplate(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight);
    /// The same, and one copy is then kept ready for that strategy. It is found only if `name` is in lower case.
    bool PreLoadMainRoleFxTemplate(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight,
                                   std::optional<FxHideStrategy> strategy = {});

    /// Ticks the scene effects, and destroys one of the objects that wait for that.
    void OnUpdate();
    /// Shrinks the pool and expires templates.
    void PoolUpdate();
    /// Empties the pool and removes the templates that nothing waits for. The main role's copies and templates of the
    /// weight DontDestroyOnLoad go only with the flag.
    void ClearAllCache(bool clearHighWeightResource);

    /// Adding one that is there changes nothing.
    void AddSceneFx(std::shared_ptr<SceneFx> fx);
    bool RemoveSceneFx(const SceneFx& fx);

    /// Of the complete effects, with and without the placeholders.
    int GetTotalEffectCount() const { return static_cast<int>(mAllParticleInstance.size()); }
    int GetTotalNonFakeEffectCount() const { return mTotalNonFakeEffectCount; }
    int GetTotalActiveParticleSystemCount() const;
    /// The particle budget is not exceeded.
    bool IsSystemLeisure() const;

    /// A file that cannot be read is logged, and effects then load their own bundles alone.
    void ReadEffectDependencyConfig();
    std::optional<std::vector<std::string>> GetShaderDependencyConfig() const;

    /// The first texture of a key stays. A key that ends in "_clamp" clamps it.
    void AddTextureToCache(const std::string& key, const Ref<Texture2D>& tex);
    Ref<Texture2D> TryGetCacheTexture(std::string_view key) const;
    void ReleaseAllCacheEffectTexture();
    /// The textures of the template that the result names are in.
    void DecodeCallBack(const TexDecoderResult& result);

private:
    friend class ParticleInstance;

    /// All that is known of one effect name.
    struct TemplateEffectInfo {
        Handle<GameObject> go;
        std::vector<Handle<WWWLoader>> textureLoaders;  ///< Held open for as long as the template lives.
        std::optional<FxWeight> weight;
        bool loading = false;
        /// Set from the start of a preload to its end, also when there is nothing to call.
        std::optional<LuaFunction> preLoadCallBack;
        /// Set from the first creation that found no template until one arrives. A failed load leaves it set, so that
        /// creations do not ask for a missing bundle again and again.
        std::optional<std::vector<Handle<ParticleInstance>>> waiting;
        float lastUseTime = -1;
        bool used = false;  ///< Since the last expiry pass.

        void NoteUse();
        bool CanClearTemplate() const { return go && !waiting && !preLoadCallBack; }
    };

    struct WaitingBatchData {
        std::shared_ptr<FxManager> manager;
        std::string name;
        std::string mainRoleInstanceKey;
    };

    // FxManager.cpp: the effect objects.

    Handle<GameObject> FindRealObject(ParticleInstance& instance);
    void WaitForTemplate(ParticleInstance& instance, TemplateEffectInfo& effect);
    void DestroyParticleInstance(ParticleInstance& instance);
    void AddActiveParticleCount(ParticleInstance& instance);
    void SubActiveParticleCount(ParticleInstance& instance);

    Handle<GameObject> RentFakeGameObject();
    Handle<GameObject> GetGameObjectFromPool(std::string_view key);
    Handle<GameObject> GetMainRoleObjectFromPool(std::string_view key);
    void AddFakeGameObjectToPool(Handle<GameObject> go);
    void AddGameObjectToPool(std::string_view key, GameObject& go, Quaternion originRotation);
    bool AddMainRoleGameObjectToPool(const std::string& key, GameObject& go, Quaternion originRotation);
    void RecoverGameObject(GameObject& go, Vector3 pos) const;
    void PushGameObjectToDestroy(Handle<GameObject> go);

    // FxManagerTemplates.cpp: the templates.

    static std::vector<WaitingBatchData>& WaitingBatchQueue();

    bool PreLoadFxTemplateInternal(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight,
                                   const std::string& mainRoleInstanceKey);
    void CreateLoaderBatch(const std::string& name, const std::string& mainRoleInstanceKey);
    void AddWWWLoaderQueueToBatch(const std::string& name, const std::string& mainRoleInstanceKey);
    void DelegateAddTemplete(Handle<WWWLoaderBatch> batch, const std::string& name,
                             const std::string& mainRoleInstanceKey);
    void AddTemplate(TemplateEffectInfo& effect, GameObject& go, const WWWLoaderBatch& batch);
    void TryCallPreLoadCompleteCallBack(const std::string& name, const std::string& mainRoleInstanceKey);
    void PreInstanceForMainRole(const std::string& name, const std::string& key);
    static void TryLoadSuccessCallBack(TemplateEffectInfo& effect);
    Handle<GameObject> CloneFromTemplate(const std::string& name);
    void TryClearOutDataTemplate();
    static void DeleteTemple(TemplateEffectInfo& effect);

    Handle<Transform> mFxPoolTransform;
    Handle<Transform> mSceneFxRootTransform;
    Handle<Transform> mFxTemplateTransform;
    Handle<Transform> mMainRoleEffecTransform;

    GameObjectPool mFxObjectPool;
    ObjectPool<ParticleInstance> mParticleInstancePool;
    /// By pool key. An entry is empty while its object is in use.
    TextMap<Handle<GameObject>> mMainRoleEffectGameObjects;
    std::deque<Handle<GameObject>> mObjectToDestroy;

    std::vector<Handle<ParticleInstance>> mAllParticleInstance;
    TextMap<int> mNonFakeEffectDic;  ///< Live real effects by pool key.
    int mTotalNonFakeEffectCount = 0;
    std::vector<std::shared_ptr<SceneFx>> mSceneFxList;

    EffectDependInfo FxdependInfo;
    /// By name in lower case. Entries are never removed, so references to them survive callbacks.
    TextMap<TemplateEffectInfo> mFxTemplateMap;
    float mLastClearTime;
    TextMap<Ref<Texture2D>> mEffectShareTexture;
};

}  // namespace ferro
