// The templates of the effects: loading, preloading, copying and expiry.

#include "assets/batch/BatchManager.h"
#include "assets/loaders/WebTexTool.h"
#include "core/ClientRoot.h"
#include "core/Paths.h"
#include "fx/effects/FxManager.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "shell/device/QualityRecords.h"
#include "update/ResService.h"

namespace ferro {
namespace {

std::optional<Bytes> ReadDependencyFile() {
    const std::string path = "/misc/" + Paths::GetResPlatform() + "/effect.json";
    return ResService::GetInstance().ReadFileWithVersion(path);
}

/// The last piece of the path, without its ending.
std::string_view AssetNameOf(std::string_view effectName) {
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    // "boss/fire.prefab" gives "fire", and so does plain "fire".
    const std::string_view file = effectName.substr(effectName.find_last_of('/') + 1);
    return file.substr(0, file.find_last_of('.'));
}

}  // namespace

void FxManager::TemplateEffectInfo::NoteUse() {
    lastUseTime = ClientRoot::GlobalNowTime;
    used = true;
}

void FxManager::ReadEffectDependencyConfig() {
    BLog::Log("FxManager ReadEffectDependencyConfig");
    // Cleared before the read, so that a failure leaves an empty table and not the entries of an
    // earlier file.
    FxdependInfo = {};
    try {
        const std::optional<Bytes> content = ReadDependencyFile();
        // Thrown so that a missing file and a malformed one end in the same log line below.
        if (!content) throw DataError("it cannot be read");
        FxdependInfo = EffectDependInfo::Parse(AsText(*content));
        ClientRoot::DoGCCollect();
    } catch (const DataError& failure) {
        BLog::LogError("Load File effect.json error: {0}", failure.what());
    }
}

std::optional<std::vector<std::string>> FxManager::GetShaderDependencyConfig() const {
    if (!m_EffectShader.empty()) return std::vector{m_EffectShader};
    const auto entry = FxdependInfo.m_ResourcesInfo.find("Shader");
    if (entry == FxdependInfo.m_ResourcesInfo.end()) return std::nullopt;
    return entry->second;
}

bool FxManager::PreLoadCommonFxTemplate(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight) {
    return PreLoadFxTemplateInternal(name, std::move(sucCallBack), createWeight, {});
}

bool FxManager::PreLoadMainRoleFxTemplate(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight,
                                          std::optional<FxHideStrategy> strategy) {
    // The key doubles as the request for a copy: it is the plain name even without a strategy,
    // while a common preload passes an empty key.
    const std::string key = GetFxPoolName(name, strategy.value_or(FxHideStrategy::NotHide));
    return PreLoadFxTemplateInternal(name, std::move(sucCallBack), createWeight, key);
}

bool FxManager::PreLoadFxTemplateInternal(std::string_view name, LuaFunction sucCallBack, FxWeight createWeight,
                                          const std::string& mainRoleInstanceKey) {
    if (name.empty()) return false;
    const std::string lowerName = ToLower(name);
    TemplateEffectInfo& effect = mFxTemplateMap[lowerName];
    // Set before the early return, so a preload that is turned down still changes the weight of a
    // template that is already there.
    effect.weight = createWeight;
    if (effect.go || effect.preLoadCallBack) return false;
    effect.preLoadCallBack = std::move(sucCallBack);
    // Starts nothing when a creation is already loading this name. The end of that load then calls
    // the preload's callback.
    CreateLoaderBatch(lowerName, mainRoleInstanceKey);
    return true;
}

std::vector<FxManager::WaitingBatchData>& FxManager::WaitingBatchQueue() {
    return Immortal<std::vector<WaitingBatchData>>();
}

void FxManager::OnFirstScreenClose() {
    // The queue is swapped out before the loop, because a load that has to be held back again is
    // pushed onto it while this one is being walked.
    for (const WaitingBatchData& held : std::exchange(WaitingBatchQueue(), {})) {
        if (ClientRoot::instance) held.manager->AddWWWLoaderQueueToBatch(held.name, held.mainRoleInstanceKey);
    }
}

void FxManager::CreateLoaderBatch(const std::string& name, const std::string& mainRoleInstanceKey) {
    // The flag allows one load per name at a time. It is set before the batch is built and also
    // covers the time a load is held back.
    if (!std::exchange(mFxTemplateMap[name].loading, true)) AddWWWLoaderQueueToBatch(name, mainRoleInstanceKey);
}

void FxManager::AddWWWLoaderQueueToBatch(const std::string& name, const std::string& mainRoleInstanceKey) {
    // The entry owns the manager, so a manager that is let go of meanwhile still exists when the
    // screen closes. Nothing has been sent to the scheduler at this point.
    if (isFirstScreenUp && isFirstScreenUp())
        return WaitingBatchQueue().push_back({shared_from_this(), name, mainRoleInstanceKey});

    BatchManager& scheduler = BatchManager::instance();
    const Handle<WWWLoaderBatch> batch = scheduler.CreateBatchLoader(
        [self = shared_from_this(), name, mainRoleInstanceKey](Handle<WWWLoaderBatch> done) {
            self->DelegateAddTemplete(done, name, mainRoleInstanceKey);
        });
    batch->SetBatchName(name);
    const auto add = [&](const std::string& path) {
        scheduler.AddDependentLoaderToBatch(batch, path, AssetPRI::DownloadPRI_Common);
    };
    // Must be added before the dependencies: DelegateAddTemplete takes the front loader of the
    // batch as the one with the prefab. For "boom" the file is "effect/boom_prefab.ferro3d".
    add(Paths::GetAssetPath(fmt::format("effect/{}_prefab.ferro3d", name)));
    for (const std::string& dependency : FxdependInfo.GetAllDepenList(name + "_prefab")) {
        add(fmt::format("assetbundle/{}/effect/{}.ferro3d", Paths::GetResPlatform(), dependency));
    }
    batch->CmpInsertElementToBatch();
}

// Ends a load. A failure still reports to a pending preload but leaves the waiting instances on
// their placeholders. A success turns the loaded object into the hidden template, then serves the
// preload, and after it the instances that wait. Past the validity check, each way out releases
// the batch.
void FxManager::DelegateAddTemplete(Handle<WWWLoaderBatch> batch, const std::string& name,
                                    const std::string& mainRoleInstanceKey) {
    // The empty key asks for no main role copy, as there is nothing new to copy from.
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return TryCallPreLoadCompleteCallBack(name, {});

    const Handle<GameObject> object = batch->dependentLoaderQueue().front()->InstantiateNew(AssetNameOf(name));
    if (!object) {
        BLog::LogWarningOrError("Error: Effect Prefab Gameobject is null!!: {0}", name);
        WWWLoaderBatch::Release(batch);
        return TryCallPreLoadCompleteCallBack(name, {});
    }

    ParticleInstance::DisableAllAnimation(*object);
    object->SetName(name);
    object->SetLayerWithChildren(CommonConst::EffectLayer);
    object->SetActive(false);
    TemplateEffectInfo& effect = mFxTemplateMap[name];
    // Another load has delivered the template first. The object is as good as a clone, so it goes
    // to the pool as a spare copy.
    if (effect.go) {
        AddGameObjectToPool(name, *object, object->GetTransform().GetLocalRotation());
    } else {
        AddTemplate(effect, *object, *batch);
        TryCallPreLoadCompleteCallBack(name, mainRoleInstanceKey);
    }
    TryLoadSuccessCallBack(effect);
    WWWLoaderBatch::Release(batch);
}

void FxManager::AddTemplate(TemplateEffectInfo& effect, GameObject& go, const WWWLoaderBatch& batch) {
    // Lets go of what a template that was destroyed from outside still holds.
    DeleteTemple(effect);
    go.GetTransform().SetParent(mFxTemplateTransform);
    effect.go = go;
    // Gives the template a start time. DeleteTemple has just set it to -1, which the expiry pass
    // takes as having no age.
    effect.NoteUse();
    for (const Handle<WWWLoader> loader : batch.dependentLoaderQueue()) {
        // Only loaders with "_png" in their address are held open. Each gets one more reference
        // here, and DeleteTemple takes exactly that one back through the same list.
        if (loader->url().find("_png") == std::string::npos) continue;
        loader->SetWWWLoaderRefCount(loader->WWWLoaderRefCount() + 1);
        effect.textureLoaders.push_back(loader);
    }
}

void FxManager::DeleteTemple(TemplateEffectInfo& effect) {
    // The list is emptied as it is taken, so a second call cannot lower the counts twice. Loaders
    // that are already gone are skipped.
    for (const Handle<WWWLoader> loader : std::exchange(effect.textureLoaders, {})) {
        if (loader) loader->SetWWWLoaderRefCount(loader->WWWLoaderRefCount() - 1);
    }
    Destroy(std::exchange(effect.go, {}));
    effect.lastUseTime = -1;
    effect.used = false;
}

void FxManager::TryCallPreLoadCompleteCallBack(const std::string& name, const std::string& mainRoleInstanceKey) {
    TemplateEffectInfo& effect = mFxTemplateMap[name];
    effect.loading = false;
    // Usual for a load that a creation has started: there is no preload to report to.
    if (!effect.preLoadCallBack) return;
    // Comes before the callback, so that a script that creates the effect in it can already get
    // the prepared copy.
    if (!mainRoleInstanceKey.empty()) PreInstanceForMainRole(name, mainRoleInstanceKey);
    // The preload counts as pending during the call, so that the script cannot clear the template it is told about.
    if (const LuaFunction callback = std::exchange(*effect.preLoadCallBack, {})) callback();
    effect.preLoadCallBack.reset();
}

void FxManager::PreInstanceForMainRole(const std::string& name, const std::string& key) {
    const Handle<GameObject> copy = CloneFromTemplate(name);
    if (!copy) return;
    // The slot is taken, for instance by a copy from an earlier preload, so the new one is
    // surplus.
    if (!AddMainRoleGameObjectToPool(key, *copy, copy->GetTransform().GetLocalRotation()))
        return PushGameObjectToDestroy(copy);
    // The suffix of the key tells which parts to hide, as GetFxPoolName has put it there.
    if (key.ends_with(HighLevelEffectPoolName)) ParticleInstance::HideHighLevelEffect(*copy);
    if (key.ends_with(MidLevelEffectPoolName)) ParticleInstance::HideMiddelLevelEffect(*copy);
}

void FxManager::TryLoadSuccessCallBack(TemplateEffectInfo& effect) {
    effect.loading = false;
    // The list is taken out before the instances are told. Effects created during those calls then
    // see no pending wait and cannot change the list that is being walked.
    const auto waiting = std::exchange(effect.waiting, {});
    if (!waiting) return;
    for (const Handle<ParticleInstance> instance : *waiting) {
        if (instance) instance->LoadResourceComplete();
    }
}

void FxManager::DecodeCallBack(const TexDecoderResult& result) {
    const auto entry = mFxTemplateMap.find(result.KeyName);
    if (entry == mFxTemplateMap.end()) return;
    entry->second.loading = false;
    // Without a template the waiting list stays as it is. The cleared flag alone allows a new load
    // of this name.
    if (entry->second.go) TryLoadSuccessCallBack(entry->second);
}

// Gives nothing while there is no template, which is what makes CreateParticleInstance wait.
// Otherwise the copy counts as a use and puts off the expiry.
Handle<GameObject> FxManager::CloneFromTemplate(const std::string& name) {
    TemplateEffectInfo& effect = mFxTemplateMap[name];
    const Handle<GameObject> copy = effect.go ? Instantiate(*effect.go, mSceneFxRootTransform) : nullptr;
    if (!copy) return {};
    copy->GetTransform().SetPosition({});
    copy->SetName(name);
    effect.NoteUse();
    return copy;
}

// Removes templates that have been idle for too long, at most once per update interval. A template
// used since the last pass does not age while the pool holds copies under the keys checked here.
// Its idle time starts with the first pass that finds none: if that is at 100 and the live time is
// 60, it can go from 160 on.
void FxManager::TryClearOutDataTemplate() {
    const float now = ClientRoot::GlobalNowTime;
    const QualityRecords::QualityInfo& quality = *QualityRecords::GetQualityInfo();
    if (!(now - mLastClearTime > quality.mFxUpdateFrequency)) return;
    mLastClearTime = now;

    int expired = 0;
    std::string highLevelKey;
    for (auto& [name, effect] : mFxTemplateMap) {
        if (effect.used) {
            highLevelKey.assign(name).append(HighLevelEffectPoolName);
            if (mFxObjectPool.IsContainCacheInfo(name) || mFxObjectPool.IsContainCacheInfo(highLevelKey)) continue;
            effect.lastUseTime = now;
            effect.used = false;
        }
        const bool isOld = effect.lastUseTime > 0 && now - effect.lastUseTime >= quality.mFxTemplateLiveTime;
        // Age alone is not enough: a template also stays while its weight protects it or while a
        // preload or waiting instances still depend on it.
        if (!isOld || effect.weight == FxWeight::DontDestroyOnLoad || !effect.CanClearTemplate()) continue;
        // Empties the entry without removing it from the map, so the loop over the map stays
        // valid.
        DeleteTemple(effect);
        ++expired;
    }
    while (expired-- > 0) ClientRoot::UnloadUnusedAssets(1);
}

}  // namespace ferro
