// The objects that a spawner hands to its model: copies of the template, changed ones, and dummies.
#include "assets/loaders/AsyncResLoader.h"
#include "core/CommonConst.h"
#include "models/spawn/ObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

/// No model has this id, so its reference is never given back.
constexpr int kPinningId = 0;

// The template is instantiated only while the factory has none; later calls reuse it and just
// produce another object. The reference is added before the first object is produced.
Handle<GameObject> MakeDummy(const Template& dummy) {
    const auto factory = TemplateFactoryManager::GetInstance().CreateTemplateFactory(ObjectSpawn::CircleShadowResPath);
    if (!factory->GetTemplateGameObject()) factory->SetTemplateGameObject(dummy.Instantiate());
    factory->AddRefCount(kPinningId);
    return factory->Produce();
}

}  // namespace

// A dummy takes precedence over both other sources, even if the caller asks for an object of its
// own. Without a factory the model is built from what this spawner has loaded.
Handle<GameObject> ObjectSpawn::Generate(bool notFromTemplate) {
    if (mIsUseDummyRes) return GenerateDummy();
    return notFromTemplate || !mTemplateFactory ? GenerateOwn() : GetObjectFromTemplateFactory();
}

// The first call on a ready factory combines the loaded parts on the factory's own template and
// marks it as created. Later calls find that status and take an instance from the pool without
// combining again.
Handle<GameObject> ObjectSpawn::GetObjectFromTemplateFactory() {
    using enum TemplateFactory::FactoryStatus;
    TemplateFactory& factory = *mTemplateFactory;
    Handle<GameObject> object;
    if (factory.IsCreated()) {
        object = TemplateFactoryManager::GetInstance().GetInstaceFromPool(mTemplateKey);
    } else if (!factory.IsReady()) {
        BLog::LogWarning("TemplateFactory status invalid, status = {0}, templateKey = {1}", factory.GetFactoryStatus(),
                         mTemplateKey);
    } else if (const Handle<GameObject> root = factory.GetTemplateGameObject(); CombineGameObject(root, false)) {
        factory.SetFactoryStatus(Created);
    } else {
        factory.SetFactoryStatus(EMPTY);
        BLog::LogWarning("TemplateFactory create template failed, templateKey = {0}, templateObject = {1}",
                         mTemplateKey, root ? root->GetName() : "");
    }
    // Reached with no object when the template has just been built, when the status was wrong, or
    // when the pool gave none. Produce has to return one in each of these cases, since the name is
    // set unchecked.
    if (!object) object = factory.Produce();
    object->SetName(fmt::format("{}_{}", mTemplateKey, mSceneKey));
    return mGameObject = object;
}

Handle<GameObject> ObjectSpawn::GenerateOwn() {
    const Handle<GameObject> object = CombineGameObject(mTemplateGameObject, mIsChangedElement);
    if (object) {
        // The loaded object moves from one member to the other, so the template slot is already
        // empty when AbandonLoad runs. If combining fails, the model keeps the object, animation
        // and information it had.
        mGameObject = std::exchange(mTemplateGameObject, nullptr);
        mOwnAnimation = mChangedAnimation;
        if (mChangedInfo) mVisualInfo = mChangedInfo;
        object->SetActive(true);
    }
    // Runs after success and failure alike, and only after combining: the skinned spawners'
    // override clears the parts that CombineGameObject reads.
    AbandonLoad();
    return object;
}

Handle<GameObject> ObjectSpawn::GenerateDummy() const {
    if (mGameObject) {
        mGameObject->GetTransform().SetEulerAngles({AdjustAngleFor2D, 0, 0});
        return mGameObject;
    }
    const Handle<GameObject> bare = GameObject::Create();
    bare->AddComponent<SkinnedMeshRenderer>();
    return bare;
}

Handle<GameObject> ObjectSpawn::GetCurrentGameObjectCopy() const {
    if (!mGameObject) return {};
    const Handle<GameObject> copy = Instantiate(*mGameObject);
    copy->GetTransform().SetRotation(Quaternion());
    return copy;
}

// The flag tells the caller which kind it got: true for a fresh object of the factory, false for a
// copy of a changed model or for null when nothing was changed.
Handle<GameObject> ObjectSpawn::GetRawGameObjectCopy(bool& isRealRaw) const {
    isRealRaw = mGameObject && LoadsForFactory();
    if (isRealRaw) return mTemplateFactory->Produce();
    return mIsChangedElement ? GetCurrentGameObjectCopy() : nullptr;
}

void ObjectSpawn::LoadDummyAsset() {
    if (mGameObject || mAlreadyDestroyed) return;
    mGameObject = CommonConst::ModelUseEmptyDummyGameObject
                      ? GameObject::Create("EmptyDummyGameObject")
                      : TemplateFactoryManager::GetInstance().ProduceFromFactory(CircleShadowResPath);
    // An object that is at hand completes the load within this call; otherwise the event follows
    // from the callback of the asynchronous load.
    mGameObject ? CallLoadCompleteEvent() : ASyncLoadingDummyAsset();
}

void ObjectSpawn::ASyncLoadingDummyAsset() {
    const auto onLoaded = [self = shared_from_this()](const Ref<Template>& dummy) {
        // The model may have gone meanwhile, or have got another dummy or its real object.
        if (self->mAlreadyDestroyed || self->mGameObject || !self->mIsUseDummyRes) return;
        // A dummy that could not be loaded is replaced by an empty object, so the completion event
        // is still sent.
        self->mGameObject = dummy ? MakeDummy(*dummy) : GameObject::Create("Empty_DummyObj");
        self->CallLoadCompleteEvent();
    };
    try {
        AsyncResLoader::LoadGameObjectFromBundle(CircleShadowResPath, onLoaded);
    } catch (const std::exception& failure) {
        BLog::LogWarning("ASyncDummyAssetLoading Exception: {0}", failure.what());
    }
}

}  // namespace ferro
