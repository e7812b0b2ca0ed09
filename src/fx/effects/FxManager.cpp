// The effect objects: where they come from, how they are counted, and where they go.

#include "fx/effects/FxManager.h"

#include "core/ClientRoot.h"
#include "fx/effects/SceneFx.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Texture2D.h"
#include "shell/device/QualityRecords.h"
#include "shell/diagnostics/StatHelper.h"

namespace ferro {
namespace {

constexpr int kMostFreeObjects = 1000;
constexpr int kMinInstances = 15;
constexpr int kInstanceShrinkPoint = 100;
// All three coordinates are -1000. Park puts objects at the origin of their root, so this is where
// idle copies lie.
const Vector3 kOutOfSight(-1000);

Handle<Transform> CreateRoot(std::string name, Vector3 position = {}) {
    const Handle<GameObject> root = GameObject::Create(std::move(name));
    root->KeepAcrossScenes();
    root->GetTransform().SetLocalPosition(position);
    return root->GetTransform();
}

// Resets position and scale, so that nothing of the last use carries over to the next one. The
// rotation comes from the caller, because a prefab may have one of its own that must survive.
void Park(GameObject& go, Handle<Transform> root, Quaternion rotation) {
    go.GetTransform().SetParent(root, false);
    go.GetTransform().SetLocalPose({}, rotation, Vector3(1));
}

}  // namespace

namespace {

using Shared = Renewable<FxManager, std::shared_ptr<FxManager>>;

}  // namespace

FxManager& FxManager::GetInstance() {
    return Shared::Get([] { return std::make_shared<FxManager>(); });
}

// The pool does not destroy what it drops but hands it to the destroy queue, which OnUpdate works
// off bit by bit.
FxManager::FxManager()
    : mFxPoolTransform(CreateRoot("FxInstancePool", kOutOfSight)),
      mSceneFxRootTransform(CreateRoot("SceneFxInstaceRoot")),
      mFxTemplateTransform(CreateRoot("FxTemplatePool")),
      mMainRoleEffecTransform(CreateRoot("PreInstanceMainRoleEffectRoot", kOutOfSight)),
      mFxObjectPool([this](Handle<GameObject> go) { PushGameObjectToDestroy(go); }, kMostFreeObjects),
      mLastClearTime(ClientRoot::GlobalNowTime) {
    mParticleInstancePool.Initialize(kMinInstances, kInstanceShrinkPoint);
}

// The templates go first and through DeleteTemple, because destroying their root would not lower
// the reference counts they hold on texture loaders.
FxManager::~FxManager() {
    for (auto& [name, effect] : mFxTemplateMap) DeleteTemple(effect);
    for (const Handle<Transform> root :
         {mFxPoolTransform, mSceneFxRootTransform, mFxTemplateTransform, mMainRoleEffecTransform}) {
        if (root) Destroy(root->GetGameObject());
    }
}

// "boom" stays "boom" without a hiding strategy and becomes "boom_gjpool" with HideHighLevel. The
// separate keys keep copies with hidden parts from being handed out as full ones.
std::string FxManager::GetFxPoolName(std::string_view name, FxHideStrategy strategy) {
    std::string key(name);
    if (strategy == FxHideStrategy::HideHighLevel) key += HighLevelEffectPoolName;
    if (strategy == FxHideStrategy::HideMiddleLevel) key += MidLevelEffectPoolName;
    return key;
}

Handle<ParticleInstance> FxManager::CreateParticleInstance(std::string_view name, Vector3 pos, FxWeight createrWeight,
                                                           LuaFunction sucCallBack, bool forceCreate,
                                                           FxHideStrategy strategy) {
    if (name.empty()) return {};
    ParticleInstance& instance = *mParticleInstancePool.RentObject();
    instance.mPSName = ToLower(name);
    instance.mPSPoolName = GetFxPoolName(instance.mPSName, strategy);
    ParticleInstance::Use& use = instance.mUse;
    use.hideEffectStrategy = strategy;
    use.sucCallBack = std::move(sucCallBack);
    use.isUIEffect = createrWeight == FxWeight::UI;

    TemplateEffectInfo& effect = mFxTemplateMap[instance.mPSName];
    // The first creation sets the weight and later ones leave it. A preload, in contrast,
    // overwrites it.
    if (!effect.weight) effect.weight = createrWeight;

    // The budget check comes last since it walks all listed instances, and it is skipped for UI
    // and forced effects. Hiding all effects beats both of these.
    const bool leftOut = StatHelper::GetHideAllEffect() || !(use.isUIEffect || forceCreate || IsSystemLeisure());
    Handle<GameObject> object = leftOut ? nullptr : FindRealObject(instance);
    use.isUsingFakeObject = !object;
    // An effect that is left out counts as complete with its placeholder, so no load is started
    // for it. Only one that was wanted but found neither a copy nor a template is incomplete and
    // has to wait.
    use.createComplete = leftOut || object;
    if (!object) object = RentFakeGameObject();
    RecoverGameObject(*object, pos);
    instance.Cast(object, true);

    // Only complete effects enter the counts. SubActiveParticleCount relies on this to tell the
    // waiting ones apart.
    use.createComplete ? AddActiveParticleCount(instance) : WaitForTemplate(instance, effect);
    return instance;
}

// Tries the cheapest source first: the copy kept for the main role, then the pool, then a new
// clone. The first two go by pool key, while the template is known by the plain name. An empty
// result means that there is no template yet.
Handle<GameObject> FxManager::FindRealObject(ParticleInstance& instance) {
    Handle<GameObject> object = GetMainRoleObjectFromPool(instance.mPSPoolName);
    if (!object) object = GetGameObjectFromPool(instance.mPSPoolName);
    instance.mUse.reuseFromPool = static_cast<bool>(object);
    return object ? object : CloneFromTemplate(instance.mPSName);
}

void FxManager::WaitForTemplate(ParticleInstance& instance, TemplateEffectInfo& effect) {
    const bool isFirst = !effect.waiting;
    if (isFirst) effect.waiting.emplace();
    // Drops instances that died while waiting. A failed load leaves the list in place, so without
    // this it would grow with each new creation.
    std::erase_if(*effect.waiting, std::logical_not());
    effect.waiting->emplace_back(instance);
    // Comes after the instance is on the list, so that a load that ends at once still finds it.
    if (isFirst) CreateLoaderBatch(instance.mPSName, {});
}

// Ends an effect and decides where its object goes. A real, unscaled object whose key is reserved
// for the main role returns there if the slot is free. Otherwise scaled and UI objects are
// destroyed, and the rest is pooled, with placeholders under one common key.
void FxManager::DestroyParticleInstance(ParticleInstance& instance) {
    const ParticleInstance::Use& use = instance.mUse;
    const std::string& key = instance.mPSPoolName;
    const bool isFake = use.isUsingFakeObject;
    SubActiveParticleCount(instance);

    const Handle<GameObject> object = instance.UnCast();
    const bool backToMainRole = object && !isFake && !use.scaled && mMainRoleEffectGameObjects.contains(key) &&
                                AddMainRoleGameObjectToPool(key, *object, use.originRotation);
    if (object && !backToMainRole) {
        if (use.scaled || use.isUIEffect) {
            PushGameObjectToDestroy(object);
        } else {
            AddGameObjectToPool(isFake ? FakeGameObjectName : key, *object, use.originRotation);
            // Tells the next expiry pass to look for pooled copies before it lets the template
            // age.
            if (!isFake) mFxTemplateMap[instance.mPSName].used = true;
        }
    }
    // Must stay last: `use` and `key` refer into the instance, which may be rented again once it
    // is given back.
    mParticleInstancePool.GiveBackObject(instance.GetHashCode());
}

void FxManager::AddActiveParticleCount(ParticleInstance& instance) {
    mAllParticleInstance.emplace_back(instance);
    if (instance.IsUsingFakeObject()) return;
    ++mTotalNonFakeEffectCount;
    // The pool is told the new number of live effects of this key, here and when one ends, so that
    // its shrinking can follow the demand.
    mFxObjectPool.CalShrinkSpeed(instance.mPSPoolName, ++mNonFakeEffectDic[instance.mPSPoolName]);
}

void FxManager::SubActiveParticleCount(ParticleInstance& instance) {
    // The erase finds nothing for an effect that ended while it waited. Such an effect was never
    // counted, so the totals must not drop. A placeholder leaves the list but has no share in the
    // real counts.
    if (!std::erase(mAllParticleInstance, Handle(instance)) || instance.IsUsingFakeObject()) return;
    --mTotalNonFakeEffectCount;
    mFxObjectPool.CalShrinkSpeed(instance.mPSPoolName, --mNonFakeEffectDic[instance.mPSPoolName]);
}

int FxManager::GetTotalActiveParticleSystemCount() const {
    int count = 0;
    for (const Handle<ParticleInstance> instance : mAllParticleInstance) {
        const Handle<GameObject> object = instance->InstanceObject();
        // Objects that are switched off, themselves or through a parent, do not use up the budget.
        if (object && object->IsActiveInHierarchy()) count += instance->ActiveParticleSystemCnt();
    }
    return count;
}

bool FxManager::IsSystemLeisure() const {
    // Reaching the budget is still fine: with a budget of 50, a count of 50 lets the next effect
    // in and 51 does not.
    return QualityRecords::GetParticleBalanceCount() >= GetTotalActiveParticleSystemCount();
}

Handle<GameObject> FxManager::RentFakeGameObject() {
    Handle<GameObject> placeholder = mFxObjectPool.TryHitCache(FakeGameObjectName);
    if (placeholder) return placeholder;
    placeholder = GameObject::Create(std::string(FakeGameObjectName));
    placeholder->SetActive(false);
    return placeholder;
}

Handle<GameObject> FxManager::GetGameObjectFromPool(std::string_view key) {
    const Handle<GameObject> object = mFxObjectPool.TryHitCache(key);
    // Only a key without a suffix is also the name of a template.
    const auto effect = object ? mFxTemplateMap.find(key) : mFxTemplateMap.end();
    if (effect != mFxTemplateMap.end()) effect->second.NoteUse();
    return object;
}

Handle<GameObject> FxManager::GetMainRoleObjectFromPool(std::string_view key) {
    const auto entry = mMainRoleEffectGameObjects.find(key);
    // Empties the entry but keeps its key. DestroyParticleInstance looks for that key to know that
    // the object belongs back here.
    return entry == mMainRoleEffectGameObjects.end() ? nullptr : std::exchange(entry->second, {});
}

void FxManager::AddFakeGameObjectToPool(Handle<GameObject> go) {
    if (go) AddGameObjectToPool(FakeGameObjectName, *go, {});
}

void FxManager::AddGameObjectToPool(std::string_view key, GameObject& go, Quaternion originRotation) {
    Park(go, mFxPoolTransform, originRotation);
    // When the pool refuses the object nothing else would own it, so it is queued for destruction.
    if (!mFxObjectPool.AddCache(key, go)) PushGameObjectToDestroy(go);
}

// Each key has one slot. The call fails when another live object fills it, and the caller then has
// to find a place for this one. Names with "_temp", such as that of the placeholders, are turned
// away before the slot is made.
bool FxManager::AddMainRoleGameObjectToPool(const std::string& key, GameObject& go, Quaternion originRotation) {
    if (go.GetName().find("_temp") != std::string::npos) return false;
    Handle<GameObject>& kept = mMainRoleEffectGameObjects[key];
    if (kept && kept.Get() != &go) return false;
    kept = go;
    Park(go, mMainRoleEffecTransform, originRotation);
    return true;
}

void FxManager::RecoverGameObject(GameObject& go, Vector3 pos) const {
    go.GetTransform().SetParent(mSceneFxRootTransform, false);
    go.GetTransform().SetPosition(pos);
}

void FxManager::PushGameObjectToDestroy(Handle<GameObject> go) {
    if (!go) return;
    // An object that is queued already is destroyed at once instead of being queued twice.
    if (std::ranges::find(mObjectToDestroy, go) != mObjectToDestroy.end()) return Destroy(go);
    mObjectToDestroy.push_back(go);
}

void FxManager::AddSceneFx(std::shared_ptr<SceneFx> fx) {
    if (std::ranges::find(mSceneFxList, fx) == mSceneFxList.end()) mSceneFxList.push_back(std::move(fx));
}

bool FxManager::RemoveSceneFx(const SceneFx& fx) {
    return std::erase_if(mSceneFxList, [&](const std::shared_ptr<SceneFx>& listed) { return listed.get() == &fx; }) > 0;
}

void FxManager::OnUpdate() {
    // Goes by index and reads the size each time, because an update may add or remove effects and
    // so move the list's storage.
    for (size_t i = 0; i < mSceneFxList.size(); ++i) {
        // A copy, since the effect may leave the list during its update.
        const std::shared_ptr<SceneFx> fx = mSceneFxList[i];
        fx->Update();
    }
    if (mObjectToDestroy.empty()) return;
    // One object goes per call, which spreads the cost: 40 queued objects take 40 calls.
    Destroy(mObjectToDestroy.front());
    mObjectToDestroy.pop_front();
}

void FxManager::PoolUpdate() {
    // Runs before the expiry pass, which asks the pool what it still holds.
    mFxObjectPool.Update();
    TryClearOutDataTemplate();
}

void FxManager::ClearAllCache(bool clearHighWeightResource) {
    if (clearHighWeightResource) {
        for (const auto& [key, object] : mMainRoleEffectGameObjects) Destroy(object);
        // The keys go too, so a main role copy that is in use now ends up in the common pool or is
        // destroyed when its effect ends.
        mMainRoleEffectGameObjects.clear();
    }
    mFxObjectPool.ClearAllCache();
    for (auto& [name, effect] : mFxTemplateMap) {
        if (!effect.CanClearTemplate() || (effect.weight == FxWeight::DontDestroyOnLoad && !clearHighWeightResource))
            continue;
        DeleteTemple(effect);
        // Lets the next creation choose the weight afresh. The map entry itself stays, since
        // references to it may be held.
        effect.weight.reset();
    }
    // Comes last so that whatever the steps above have queued goes in this call as well.
    for (const Handle<GameObject> object : mObjectToDestroy) Destroy(object);
    mObjectToDestroy.clear();
}

void FxManager::AddTextureToCache(const std::string& key, const Ref<Texture2D>& tex) {
    if (!tex || key.empty() || !mEffectShareTexture.try_emplace(key, tex).second) return;
    if (key.ends_with("_clamp")) tex->SetWrap(TextureWrap::Clamp);
}

Ref<Texture2D> FxManager::TryGetCacheTexture(std::string_view key) const {
    const auto found = mEffectShareTexture.find(key);
    return found == mEffectShareTexture.end() ? nullptr : found->second;
}

void FxManager::ReleaseAllCacheEffectTexture() {
    mEffectShareTexture.clear();
}

}  // namespace ferro
