/*
 * Builds and keeps the template object of one key, and calls the models that wait for it back.
 * BeginLoad drops the former load and enters LOADING, TrySetFactoryReady moves on to READY once
 * assets and textures are in, and UpdateWaitingList then serves the queue in order; Created is set
 * from outside through SetFactoryStatus. Waiting models and models in use are kept in separate id
 * lists, and CheckNeedDestroy refuses as long as the second list has an entry.
 */
#include "models/spawn/TemplateFactory.h"

#include "assets/model_cache/ModelHierarchyManager.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "models/spawn/ObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

// The clip fills the slot named after it plus "_tmp", so a clip "run" overrides "run_tmp". Objects
// without an animator, or with another kind of controller, are left as they are.
void InstallClip(Handle<GameObject> object, const Ref<AnimationClip>& clip) {
    const Handle<Animator> animator = object ? object->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    if (const Ref<OverrideController> controller = Cast<OverrideController>(animator->GetController())) {
        controller->SetOverride(clip->GetName() + "_tmp", clip);
    }
}

void AddOnce(std::vector<int>& ids, int id) {
    if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
}

}  // namespace

std::string_view ToString(TemplateFactory::FactoryStatus status) {
    // Indexed by the enum's value, so the order must follow the declaration: LOADING is 1 and
    // gives the second name.
    static constexpr std::string_view kNames[] = {"EMPTY", "LOADING", "READY", "Created"};
    return kNames[static_cast<int>(status)];
}

TemplateFactory::TemplateFactory(std::string templateKey)
    : mTemplateKey(std::move(templateKey)), mLastUseTime(Time::GetRealTime()) {}

void TemplateFactory::AddRequestEntityID(int id) {
    AddOnce(mWaitingEntityIdList, id);
}

void TemplateFactory::AddRefCount(int id) {
    AddOnce(mRefEntityIdList, id);
}

// One call undoes any number of AddRefCount calls for the same id. The idle time that
// CheckNeedDestroy measures starts when the last user leaves.
void TemplateFactory::SubRefCount(int id) {
    std::erase(mRefEntityIdList, id);
    if (mRefEntityIdList.empty()) mLastUseTime = Time::GetRealTime();
}

// ResetStatus comes first because it abandons whatever mLoader still points to; set earlier, the
// new loader would be the one abandoned. With 3, 7 and 9 waiting, 3 gone and 7 loading, the queue
// becomes 7, 9.
void TemplateFactory::BeginLoad(ObjectSpawn& loader) {
    ResetStatus();
    mStatus = FactoryStatus::LOADING;
    mLoader = loader.weak_from_this();
    std::erase_if(mWaitingEntityIdList, [&](int id) { return id == loader.GetId() || !ObjectSpawn::Find(id); });
    mWaitingEntityIdList.insert(mWaitingEntityIdList.begin(), loader.GetId());
}

void TemplateFactory::FailLoad() {
    ResetStatus();
    mStatus = FactoryStatus::EMPTY;
}

bool TemplateFactory::TrySetFactoryReady() {
    // Created must not fall back to READY, or UpdateWaitingList could take a missing first model
    // for a lost loader and throw the finished template away.
    if (!AllDependAssetAreReady() || IsCreated()) return false;
    mStatus = FactoryStatus::READY;
    return true;
}

// After a refusal the caller still owns the object. Otherwise it must not be null, since it is
// renamed and moved under the template root.
bool TemplateFactory::SetTemplateGameObject(Handle<GameObject> object) {
    if (GetRefCount() > 0 && mGameObject) {
        BLog::LogWarning("Try to set an already exit template to an another!! templateKey = {0}", mTemplateKey);
        return false;
    }
    Destroy(std::exchange(mGameObject, object));
    object->SetName(mTemplateKey);
    ModelHierarchyManager::GetInstance().AddToObjectTemplateRoot(object);
    return true;
}

Handle<GameObject> TemplateFactory::Produce() const {
    if (!mGameObject) {
        BLog::LogWarning("Template game object is still null when try to produce game object from template!!!");
        return GameObject::Create();
    }
    const Handle<GameObject> copy = Instantiate(*mGameObject);
    // Makes the copy active whatever state the template is kept in.
    copy->SetActive(true);
    return copy;
}

bool TemplateFactory::GetAllAnimationLoadCompleted() const {
    return !mDependAnimation || mDependAnimation->GetAnimationLoadCompleted();
}

bool TemplateFactory::TryLoadAnimAssetBeforePlay(std::string_view animName, int entityId,
                                                 ModelResourceManager::ResValue::PlayAnimAfterLoad playAnimAfterLoad) {
    // Without split animations there is nothing to load: the answer is true at once, and
    // playAnimAfterLoad is neither called nor kept.
    return !mDependAnimation ||
           mDependAnimation->TryLoadAnimAssetBeforePlay(animName, entityId, std::move(playAnimAfterLoad));
}

bool TemplateFactory::AddAnimClipToAllGameObject(const Ref<AnimationClip>& clip) {
    if (!mGameObject) {
        BLog::LogError("AddAnimClipToAllGameObject failed, this.mGameObject is null, mTemplateKey = {0}", mTemplateKey);
        return false;
    }
    // The clip has to reach three places: the template for later copies, the models in use by
    // their ids, and the free instances through the pool.
    InstallClip(mGameObject, clip);
    for (const int id : mRefEntityIdList) {
        // A model that has changed to other animations may well have a clip of the same name.
        const std::shared_ptr<ObjectSpawn> spawn = ObjectSpawn::Find(id);
        if (spawn && !spawn->mOwnAnimation) InstallClip(spawn->GetObject(), clip);
    }
    TemplateFactoryManager::GetInstance().AddAnimClipToAllPoolGameobject(mTemplateKey, clip);
    return true;
}

void TemplateFactory::UpdateWaitingList() {
    if (mWaitingEntityIdList.empty() || !IsReadyOrCreated()) return;
    // While READY, the first in line is the loader, since BeginLoad puts it there and later
    // requests join at the end. Once Created, a missing first model does not matter and is skipped
    // below.
    if (IsReady() && !ObjectSpawn::Find(mWaitingEntityIdList.front())) return ReplaceLostLoader();

    // Whoever joins from a callback waits for the next pass.
    for (const int id : std::exchange(mWaitingEntityIdList, {})) {
        const std::shared_ptr<ObjectSpawn> spawn = ObjectSpawn::Find(id);
        if (!spawn) continue;
        // A callback may have started the load anew. If that happens in the call for 4 out of 4,
        // 5, 6, then 5 and 6 go back into the queue; AddRequestEntityID keeps an id that has
        // rejoined already from standing there twice.
        if (mStatus == FactoryStatus::LOADING) {
            AddRequestEntityID(id);
            continue;
        }
        spawn->SetUsingDummy(false);
        spawn->CallLoadCompleteEvent();
    }
}

// Only the loader has the parts to build the template from, and a destroyed one has let them go.
void TemplateFactory::ReplaceLostLoader() {
    // Goes back to EMPTY before the next model starts. The dead ids are removed next, so the front
    // id is sure to be found; with nobody left, the factory stays EMPTY.
    FailLoad();
    std::erase_if(mWaitingEntityIdList, [](int id) { return !ObjectSpawn::Find(id); });
    if (!mWaitingEntityIdList.empty()) ObjectSpawn::Find(mWaitingEntityIdList.front())->StartLoad();
}

bool TemplateFactory::CheckNeedDestroy(float cacheTime) const {
    // The global clock is that of the frame's start, so it may lie before a last use in this frame.
    const float idle = std::max(ClientRoot::GlobalNowTime - mLastUseTime, 0.f);
    // With a last use at 100.02 and a frame start of 100, idle is 0 instead of -0.02, so a pass
    // with a cache time of 0 still ends the factory. One that is EMPTY or LOADING is kept, however
    // long it has been idle.
    return mRefEntityIdList.empty() && IsReadyOrCreated() && idle >= cacheTime;
}

void TemplateFactory::SubCacheTimeAfterChangeScene() {
    if (mRefEntityIdList.empty()) mLastUseTime -= CommonConst::FactorySubTimeAfterChangeScene;
}

void TemplateFactory::ResetStatus() {
    // mLoader is cleared before AbandonLoad runs, so a call that comes back here finds no loader
    // to abandon again.
    const std::shared_ptr<ObjectSpawn> loader = std::exchange(mLoader, {}).lock();
    if (loader && loader->LoadsForFactory()) loader->AbandonLoad();
    Destroy(std::exchange(mGameObject, nullptr));
    ClearDependResKey();
    // mPendingTextureCount is not reset, so textures of the earlier load must also be counted off
    // before AllDependAssetAreReady can be true.
    mFinishedLoadAsset = false;
}

void TemplateFactory::ClearDependResKey() {
    if (mDependAnimation) mDependAnimation->RemoveReferenceFac(*this);
    // The list is emptied before the references are given back, so a repeated call cannot give the
    // same one back twice.
    for (const ModelResourceManager::ResKey& key : std::exchange(mDependResKeyList, {})) {
        ModelResourceManager::GetInstance().SubResRefCount(key);
    }
}

}  // namespace ferro
