/*
 * Keeps one factory per key, pools the free model instances, and runs a pass over all factories
 * each frame. CreateTemplateFactory enters a factory into both the list, which keeps the order of
 * creation, and the map, which serves lookups; RunPass removes it from both. A pass first serves
 * the waiting models, which may run scripts that call back into this class, and then ends the
 * factories that have been idle for too long.
 */
#include "models/spawn/TemplateFactoryManager.h"

#include "assets/model_cache/ModelHierarchyManager.h"
#include "assets/pools/GameObjectPool.h"
#include "core/CommonConst.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

constexpr int kMostFreeInstances = 60;

Handle<TemplateFactoryManager> gInstance;

void ReleaseModelInstance(Handle<GameObject> object) {
    Destroy(object);
}

}  // namespace

FERRO_DESCRIBE(TemplateFactoryManager) {}

TemplateFactoryManager::TemplateFactoryManager()
    : mModelInstacePool(std::make_unique<GameObjectPool>(ReleaseModelInstance, kMostFreeInstances)) {}

// Defined here because the header merely declares GameObjectPool, and the unique_ptr needs the
// complete type to delete it.
TemplateFactoryManager::~TemplateFactoryManager() = default;

TemplateFactoryManager& TemplateFactoryManager::GetInstance() {
    // The first call creates the holder object, which is kept across scenes so that factories and
    // pool outlive a scene change.
    if (!gInstance) {
        const Handle<GameObject> holder = GameObject::Create("TemplateFactoryManager");
        holder->KeepAcrossScenes();
        gInstance = holder->AddComponent<TemplateFactoryManager>();
    }
    return *gInstance;
}

std::shared_ptr<TemplateFactory> TemplateFactoryManager::CreateTemplateFactory(std::string_view name) {
    if (name.empty()) return nullptr;
    // The lookup adds an empty entry for a new key, and the next line fills it at once with the
    // factory that the list gets too.
    std::shared_ptr<TemplateFactory>& factory = mTemplateFactoryMap[std::string(name)];
    if (!factory) factory = mFactories.emplace_back(std::make_shared<TemplateFactory>(std::string(name)));
    return factory;
}

std::shared_ptr<TemplateFactory> TemplateFactoryManager::GetTemplateFactory(std::string_view name) const {
    const auto found = mTemplateFactoryMap.find(name);
    return found == mTemplateFactoryMap.end() ? nullptr : found->second;
}

Handle<GameObject> TemplateFactoryManager::GetTemplateGameObject(std::string_view name) const {
    const std::shared_ptr<TemplateFactory> factory = GetTemplateFactory(name);
    return factory ? factory->GetTemplateGameObject() : nullptr;
}

Handle<GameObject> TemplateFactoryManager::ProduceFromFactory(std::string_view name) const {
    const std::shared_ptr<TemplateFactory> factory = GetTemplateFactory(name);
    // Null means that there is no factory of that name. A factory without a template gives an
    // empty object instead, so the result does not tell whether the model is in.
    return factory ? factory->Produce() : nullptr;
}

void TemplateFactoryManager::AddInstaceToPool(const std::string& key, Handle<GameObject> object) {
    // With an empty key nothing is taken over, and the object stays as it is.
    if (key.empty() || !object) return;
    if (!mModelInstacePool->AddCache(key, object)) return Destroy(object);
    ModelHierarchyManager::GetInstance().AddToInstancePoolRoot(object);
}

Handle<GameObject> TemplateFactoryManager::GetInstaceFromPool(const std::string& templateKey) {
    const Handle<GameObject> object = mModelInstacePool->TryHitCache(templateKey);
    if (!object) return {};
    // Undoes the move under the pool root that AddInstaceToPool made.
    object->GetTransform().SetParent(nullptr);
    object->SetActive(true);
    return object;
}

void TemplateFactoryManager::ClearInstancePoolByKey(const std::string& key) {
    mModelInstacePool->ClearCacheByKey(key);
}

void TemplateFactoryManager::AddAnimClipToAllPoolGameobject(const std::string& key, const Ref<AnimationClip>& clip) {
    mModelInstacePool->AddAnimClipToAllPoolGameobject(key, clip);
}

void TemplateFactoryManager::PoolUpdate() {
    mModelInstacePool->Update();
}

// Ages the idle factories first, so the pass that follows at once can end those now past the
// limit. Called from a callback of a running pass, it does the ageing alone, because RunPass then
// returns immediately.
void TemplateFactoryManager::SubCacheTimeAfterChangeScene() {
    for (const auto& factory : mFactories) factory->SubCacheTimeAfterChangeScene();
    RunPass(CommonConst::TemplateFactoryCacheTime);
}

void TemplateFactoryManager::PrintWarningInfo() const {
    bool warned = false;
    for (const auto& factory : mFactories) {
        // The limit itself already warns: a count equal to TemplateFactoryWarningCount is
        // reported.
        if (factory->GetRefCount() < CommonConst::TemplateFactoryWarningCount) continue;
        BLog::LogWarning(
            "TemplateFacotry reference count is too big, may be have object leak, check it!! refCount = {0}, "
            "templateKey = {1}",
            factory->GetRefCount(), factory->GetTemplateKey());
        warned = true;
    }
    if (warned) BLog::LogWarning("Currently have {0} ModelData Instance in use.", ObjectSpawn::GetLivingCount());
}

void TemplateFactoryManager::OnFrame() {
    RunPass(CommonConst::TemplateFactoryCacheTime);
}

void TemplateFactoryManager::RunPass(float cacheTime) {
    // A callback may ask for a pass, for example through ImmediateReleaseAllUnUsedFactory. A
    // nested one would erase from mFactories while the loop below walks through it.
    if (std::exchange(mIsUpdating, true)) return;
    // Factories that the callbacks add are served from the next pass on.
    for (size_t i = 0, count = mFactories.size(); i < count; ++i) {
        // Accessed by index, since a callback that creates a factory may make the vector
        // reallocate. The factories themselves do not move, as the vector holds pointers to them.
        // If three exist at the start and a fourth joins, the loop still ends after the third.
        Guarded("template factory", [&] { mFactories[i]->UpdateWaitingList(); });
    }
    // Only now, since a callback may have put an idle factory back into use.
    std::erase_if(mFactories, [&](const std::shared_ptr<TemplateFactory>& factory) {
        if (!factory->CheckNeedDestroy(cacheTime)) return false;
        mTemplateFactoryMap.erase(factory->GetTemplateKey());
        ClearInstancePoolByKey(factory->GetTemplateKey());
        // Needed although the entry is erased: someone else may still hold the shared_ptr, and
        // TemplateFactory has no destructor that destroys the template or gives back the cache
        // references. As the status stays, such a holder sees IsInvalidStatus() return true.
        factory->ResetStatus();
        return true;
    });
    mIsUpdating = false;
}

}  // namespace ferro
