// A spawner's life, and its loads. Objects are handed out in ObjectSpawnObjects.cpp.
#include "models/spawn/ObjectSpawn.h"

#include "assets/batch/BatchManager.h"
#include "assets/model_cache/ModelHierarchyManager.h"
#include "core/Paths.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

// Types may share a folder, and GetResPath takes the first match. A Weapon named "sword" becomes
// "model/characters/sword.ferro3d"; a type that is not listed gets the fallback path there.
constexpr std::pair<EntityType, std::string_view> kModelFolders[] = {
    {EntityType::MainRole, "characters"},
    {EntityType::OtherRole, "characters"},
    {EntityType::Weapon, "characters"},
    {EntityType::NPC, "npc"},
    {EntityType::Monster, "monster"},
    {EntityType::AnimItem, "item"},
    {EntityType::Item, "item"},
    {EntityType::Mount, "mount"},
    {EntityType::Pet, "pet"},
    {EntityType::Wing, "wing"},
    {EntityType::Sprite, "sprite"},
};

// Spawners by model id. The pointers are raw, so an entry keeps no spawner alive and must be gone
// before its object is.
std::unordered_map<int, ObjectSpawn*>& Living() {
    return Immortal<std::unordered_map<int, ObjectSpawn*>>();
}

// A newer spawner with the same id replaces the entry of the older one. The pointer is compared so
// that the older one's end does not remove the newer one from the list.
void Delist(const ObjectSpawn& spawn) {
    const auto entry = Living().find(spawn.GetId());
    if (entry != Living().end() && entry->second == &spawn) Living().erase(entry);
}

/// False when it threw.
bool CallHandler(const std::function<void()>& handler) {
    try {
        // An empty handler counts as a success, so callers need not test for one.
        if (handler) handler();
        return true;
    } catch (const std::exception& failure) {
        BLog::LogWarning(failure.what());
        return false;
    }
}

}  // namespace

ObjectSpawn::ObjectSpawn(int id, int sceneKey, EntityType entityType, bool useDummyRes, bool rapidCreate)
    : mId(id), mSceneKey(sceneKey), mEntityType(entityType), mRapidCreate(rapidCreate), mIsUseDummyRes(useDummyRes) {
    Living()[id] = this;
}

ObjectSpawn::~ObjectSpawn() {
    Delist(*this);
}

std::shared_ptr<ObjectSpawn> ObjectSpawn::Find(int modelId) {
    const auto entry = Living().find(modelId);
    // Throws std::bad_weak_ptr for a spawner that no std::shared_ptr holds, such as one still
    // under construction.
    return entry == Living().end() ? nullptr : entry->second->shared_from_this();
}

int ObjectSpawn::GetLivingCount() {
    return static_cast<int>(Living().size());
}

void ObjectSpawn::Destroy() {
    // A second call does nothing. The flag is set first, so that AddDependResKey takes no more
    // references from here on.
    if (std::exchange(mAlreadyDestroyed, true)) return;
    Delist(*this);
    LoadCompleteEvent = LoadPartCompleteEvent = LoadPartFailedEvent = nullptr;
    // A load for the factory goes on, as other models may wait for its template. One that is this
    // model's own has no other user and is given up.
    if (!LoadsForFactory()) AbandonLoad();
    if (mTemplateFactory) mTemplateFactory->SubRefCount(mId);
    for (const ModelResourceManager::ResKey& key : std::exchange(mDependResKeyList, {})) {
        ModelResourceManager::GetInstance().SubResRefCount(key);
    }
    ferro::Destroy(std::exchange(mGameObject, nullptr));
}

void ObjectSpawn::GenerateByTemplateFactory(std::string templateKey, std::shared_ptr<VisualPropertyInfo> vpi) {
    const std::shared_ptr<ObjectSpawn> self = shared_from_this();  // A dummy's callback may destroy the model.
    mTemplateKey = std::move(templateKey);
    mVisualInfo = std::move(vpi);
    if (mIsUseDummyRes) return LoadDummyAsset();

    mTemplateFactory = TemplateFactoryManager::GetInstance().CreateTemplateFactory(mTemplateKey);
    if (!mTemplateFactory) return StartLoad();
    if (mTemplateFactory->IsInvalidStatus()) {
        BLog::LogWarningOrError("templateFactory is Ready, but gameobject is null! check it!! {0}", mTemplateKey);
        mTemplateFactory->FailLoad();
    }
    // The model is entered with the factory before its load starts, because a load served from the
    // cache can finish inside StartLoad. If the factory is not empty, nothing is loaded here and
    // the model just waits.
    mTemplateFactory->AddRequestEntityID(mId);
    mTemplateFactory->AddRefCount(mId);
    if (mTemplateFactory->IsEmpty()) StartLoad();
}

void ObjectSpawn::StartLoad() {
    if (mTemplateFactory) mTemplateFactory->BeginLoad(*this);
    // A script may go on changing its description from a callback of this very load.
    const VisualPropertyInfo vpi = *mVisualInfo;
    CreateWithConfig(vpi);
}

void ObjectSpawn::RegisterPartCompleteEvent(LoadPartCompleteHandle onComplete, LoadPartCompleteHandle onFailed) {
    LoadPartCompleteEvent = std::move(onComplete);
    LoadPartFailedEvent = std::move(onFailed);
}

// The order matters: the flag turns LoadsForFactory off, so that progress and cache references are
// booked on this spawner, and AbandonLoad clears mChangedInfo, so the new description is stored
// after it.
void ObjectSpawn::BeginChange(std::shared_ptr<VisualPropertyInfo> merged) {
    mIsChangedElement = true;
    AbandonLoad();
    mChangedInfo = std::move(merged);
}

void ObjectSpawn::AbandonLoad() {
    // Callbacks that hold the old number now fail IsCurrent. They are not cancelled, but find that
    // their load is over.
    ++mLoad;
    const Handle<GameObject> skeleton = std::exchange(mTemplateGameObject, nullptr);
    // The factory's template is shared and stays; a skeleton of this spawner's own is destroyed.
    if (!mTemplateFactory || skeleton != mTemplateFactory->GetTemplateGameObject()) ferro::Destroy(skeleton);
    mChangedInfo = nullptr;
    mChangedAnimation = nullptr;
    mFinishedLoadAsset = false;
    mPendingTextureCount = 0;
}

// A factory's load fails for the factory, which keeps its progress. Otherwise the load is given up
// and the failure handler called once; it is taken out beforehand, so that a handler it registers
// is not lost.
void ObjectSpawn::FailLoad() {
    if (LoadsForFactory()) return mTemplateFactory->FailLoad();
    AbandonLoad();
    LoadPartCompleteEvent = nullptr;
    CallHandler(std::exchange(LoadPartFailedEvent, nullptr));
}

void ObjectSpawn::LoadBundles(std::string batchName, const std::vector<std::string>& paths, bool immediate,
                              WWWLoaderBatch::BatchComplete onLoaded) {
    // The callback holds the spawner until the batch is done, which is why `onLoaded` may capture
    // a bare `this`. A batch that nobody wants any more is released here, since `onLoaded` will
    // not see it.
    OpenBatch(std::move(batchName), paths, immediate,
              [self = shared_from_this(), load = mLoad, onLoaded = std::move(onLoaded)](Handle<WWWLoaderBatch> batch) {
                  if (!self->IsWanted(load)) return WWWLoaderBatch::Release(batch);
                  if (!WWWLoaderBatch::CheckBatchValid(batch)) return self->FailLoad();
                  onLoaded(batch);
              });
}

void ObjectSpawn::OpenBatch(std::string batchName, const std::vector<std::string>& paths, bool immediate,
                            WWWLoaderBatch::BatchComplete onComplete) {
    const auto onNotFound = [self = shared_from_this(), load = mLoad](auto batch, const std::string& url) {
        if (self->IsCurrent(load)) self->AssetNotFoundHandle(*batch, url);
    };
    BatchManager& manager = BatchManager::instance();
    const Handle<WWWLoaderBatch> batch = manager.CreateBatchLoader(std::move(onComplete), onNotFound, immediate);
    batch->SetBatchName(std::move(batchName));
    for (const std::string& path : paths) manager.AddDependentLoaderToBatch(batch, path, AssetPRI::DownloadPRI_Common);
    batch->CmpInsertElementToBatch();
}

// A destroyed loader goes on until its factory is READY, which is when the next waiter takes over.
bool ObjectSpawn::IsWanted(LoadId load) const {
    return IsCurrent(load) && (!mAlreadyDestroyed || (mTemplateFactory && !mTemplateFactory->IsReadyOrCreated()));
}

void ObjectSpawn::AssetNotFoundHandle(const WWWLoaderBatch& batch, const std::string& url) {
    // During a change of parts the current object stays in view while the download goes on, so no
    // dummy is needed.
    if (mIsChangedElement) {
        return BLog::Log("ChangeElement Resource not found !!! Wait for download!! {0}, {1}", batch.GetBatchName(),
                         url);
    }
    BLog::Log("ObjectSpawn asset {0} not found handle, using dummy asset instead !!! scenekey = {1}", url, mSceneKey);
    mIsUseDummyRes = true;
    LoadDummyAsset();
}

// The factory decides for itself when it is ready. A load of the spawner's own may still lack
// textures; TryComplete then returns without effect and has to be called again once the count is
// down to zero.
void ObjectSpawn::AllAssetsLoadComplete() {
    if (LoadsForFactory()) {
        mTemplateFactory->SetFinishedLoadAsset(true);
        mTemplateFactory->TrySetFactoryReady();
    } else {
        mFinishedLoadAsset = true;
        TryComplete();
    }
}

void ObjectSpawn::TryComplete() {
    if (!mFinishedLoadAsset || mPendingTextureCount > 0) return;
    // Cleared before the handler runs, so that CallLoadCompleteEvent treats this as the real
    // object and drops the handler.
    mIsUseDummyRes = false;
    if (!mIsChangedElement) return CallLoadCompleteEvent();
    LoadPartFailedEvent = nullptr;
    CallHandler(std::exchange(LoadPartCompleteEvent, nullptr));
}

// The handler's script may ask for the real object in place of a dummy, so the choice to keep it is made beforehand.
void ObjectSpawn::CallLoadCompleteEvent() {
    const LoadCompleteHandle handler = mIsUseDummyRes ? LoadCompleteEvent : std::exchange(LoadCompleteEvent, nullptr);
    // A handler that threw is put back for another try, unless the model was destroyed or the
    // handler registered a new one meanwhile.
    if (!CallHandler(handler) && !mAlreadyDestroyed && !LoadCompleteEvent) LoadCompleteEvent = handler;
}

std::string ObjectSpawn::GetResPath(std::string_view resName) const {
    if (GetLoadingInfo().getUseAbsolutePath()) return Paths::GetAssetPath(resName);
    for (const auto& [type, folder] : kModelFolders) {
        if (type == mEntityType) return Paths::GetAssetPath(fmt::format("model/{}/{}.ferro3d", folder, resName));
    }
    return Paths::GetAssetPath("UnknowEntityType.ferro3d");
}

bool ObjectSpawn::SetTemplateGameObject(Handle<GameObject> object) {
    if (!object) return false;
    mTemplateGameObject = object;
    // A factory that takes the object over also decides how it is kept. In the other cases it is
    // switched off and parked under the temporary root until it is needed.
    if (LoadsForFactory() && mTemplateFactory->SetTemplateGameObject(object)) return true;
    object->SetActive(false);
    ModelHierarchyManager::GetInstance().AddtoTempGameObjectRoot(object);
    return false;
}

void ObjectSpawn::AddDependResKey(ResCacheType type, const std::string& resName) {
    ModelResourceManager::ResKey key{type, resName};
    // A key is recorded only if its reference was counted, so that each one given back has been
    // taken. The factory keeps the key of a template; Destroy gives back those in this spawner's
    // own list.
    if (mAlreadyDestroyed || !ModelResourceManager::GetInstance().AddResRefCount(key)) return;
    if (LoadsForFactory()) return mTemplateFactory->AddDependResKey(std::move(key));
    mDependResKeyList.push_back(std::move(key));
}

bool ObjectSpawn::GetAllAnimationLoadCompleted() const {
    if (mOwnAnimation) return mOwnAnimation->GetAnimationLoadCompleted();
    return !mTemplateFactory || mTemplateFactory->GetAllAnimationLoadCompleted();
}

bool ObjectSpawn::TryLoadAnimAssetBeforePlay(std::string_view animName,
                                             ModelResourceManager::ResValue::PlayAnimAfterLoad playAnimAfterLoad) {
    // Once a change has brought its own animations, their answer is final: the factory is not
    // asked, even when it is false.
    if (mOwnAnimation) return mOwnAnimation->TryLoadAnimAssetBeforePlay(animName, mId, std::move(playAnimAfterLoad));
    return mTemplateFactory &&
           mTemplateFactory->TryLoadAnimAssetBeforePlay(animName, mId, std::move(playAnimAfterLoad));
}

}  // namespace ferro
