/*
 * Hangs models from the bones of other models and gives a model its round shadow. BindMount seats
 * a rider whose position and turns then go to the mount, while BindModel simply attaches a model
 * to a host. Both record the link in mCarrier and in the carrier's mCarried through HangFrom, and
 * LeaveCarrier undoes both ends together. Shadows come from a pool shared through
 * TemplateFactoryManager and go back there in ReleaseCircleShadow.
 */
#include "assets/loaders/SyncResLoader.h"
#include "assets/model_cache/ModelHierarchyManager.h"
#include "assets/web/WebResLoader.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "fx/effects/AttachFxBuildInfo.h"
#include "models/ModelData.h"
#include "models/preview/PreviewLayers.h"
#include "models/spawn/ObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

constexpr std::string_view kRideBone = "Ride";
constexpr Vector3 kRiderAngles{90, 0, 0};
/// No model has this id, so a factory that it refers to never expires.
constexpr int kPinningId = 0;

Ref<Template> LoadCircleShadow(const std::string& key) {
    if (!WebGL_Confing::IsWebglRuntime || !WebGL_Confing::ResEnableWebMode) {
        return SyncResLoader::LoadGameObjectFromBundle(key);
    }
    const Ref<Bundle> bundle = WebResLoader::GetInitAssetBundle(Paths::GetAssetPath(key));
    return bundle ? Cast<Template>(bundle->GetMainAsset()) : nullptr;
}

// Tries the pool first, then the factory. The template is loaded once, when the factory has none
// yet; a failed load gives null and creates no factory, so the next call tries again.
Handle<GameObject> MakeCircleShadow() {
    TemplateFactoryManager& factories = TemplateFactoryManager::GetInstance();
    const std::string key = ObjectSpawn::CircleShadowResPath;
    if (const Handle<GameObject> pooled = factories.GetInstaceFromPool(key)) return pooled;

    if (!factories.GetTemplateGameObject(key)) {
        const Ref<Template> shadow = LoadCircleShadow(key);
        if (!shadow) return {};
        const std::shared_ptr<TemplateFactory> factory = factories.CreateTemplateFactory(key);
        factory->SetTemplateGameObject(shadow->Instantiate());
        factory->AddRefCount(kPinningId);
    }
    return factories.ProduceFromFactory(key);
}

}  // namespace

// Follows the chain of carriers upwards, starting with the carrier itself. If A carries B and B
// carries C, hanging A from C is refused, as the walk goes C, B, A. A ring would make this very
// loop endless. This model must have a valid object, which both callers check first.
bool ModelData::WouldCarryItself(const ModelData& carrier) const {
    for (const ModelData* model = &carrier; model; model = model->mCarrier.Get()) {
        if (model == this) return true;
    }
    // A script may also have hung one from the other by their transforms.
    return carrier.GetTransform() && carrier.GetTransform()->IsChildOf(*GetTransform());
}

// Records the link only; the caller moves the transform afterwards.
void ModelData::HangFrom(ModelData& carrier) {
    // A model that goes straight from one carrier to another keeps its first parent, or it would
    // later return to a bone of the previous carrier.
    if (!mCarrier) mOldParent = GetTransform()->GetParent();
    LeaveCarrier();
    mCarrier = carrier;
    carrier.mCarried.emplace_back(this);
}

// Clears mBindToMount as well, which is why BindMount sets that flag after HangFrom and not
// before.
void ModelData::LeaveCarrier() {
    if (mCarrier) std::erase(mCarrier->mCarried, Handle<ModelData>(this));
    mCarrier = nullptr;
    mBindToMount = false;
}

void ModelData::ReturnToOldParent() {
    // Comes first so that SetPosition below moves this model and no longer its mount. The link
    // also goes when the object is invalid.
    LeaveCarrier();
    if (!IsInstanceObjValid()) return;
    mInstance.ParentReserveRotation(mOldParent, {});
    // A model outside its root would go with the scene.
    if (!mOldParent) ModelHierarchyManager::GetInstance().AddToInstanceRoot(mInstance.InstanceObject());
    // For a rider, mPosition is the place last given to the mount, so it gets off where the mount
    // was put.
    SetPosition(mPosition);
}

bool ModelData::BindMount(Handle<ModelData> mount, Vector3 offset, std::optional<std::string_view> boneName) {
    if (!IsInstanceObjValid()) return false;
    if (!mount) {
        BLog::LogWarning("BindMount failed: mount is null");
        return false;
    }
    if (WouldCarryItself(*mount)) {
        BLog::LogWarning("BindMount failed: the model would carry itself, sceneKey = {0}", mSceneKey);
        return false;
    }

    // The old mount is left before the bone is looked up, so a mount without that bone leaves the
    // model unmounted.
    UnBindMount();
    const Handle<Transform> bone = mount->GetBoneByName(boneName.value_or(kRideBone));
    if (!bone) return false;

    HangFrom(*mount);
    mBindToMount = true;
    // The mount takes over the rider's facing while the rider still has its own rotation; once
    // seated, the rider is given the fixed kRiderAngles.
    mount->GetTransform()->SetRotation(GetTransform()->GetRotation());
    mInstance.Parent(bone, offset);
    GetTransform()->SetLocalEulerAngles(kRiderAngles);
    // With mBindToMount set this moves the mount to the rider's place, and the rider follows as
    // its child.
    SetPosition(mPosition);
    // The mount takes the rider's layer; in BindModel it is the attached model that takes the
    // host's.
    mount->SetLayer(mInstance.InstanceObject()->GetLayer());
    return true;
}

void ModelData::UnBindMount() {
    if (!mBindToMount) return;
    ReturnToOldParent();
    // Has to follow ReturnToOldParent, or both calls would turn the mount. The yaw replaces the
    // whole rotation, and the tilt about the world's right axis is then put on top.
    SetRotateByEuler({0, mTurn.mOrg, 0});
    SetRotate(kRight, AdjustAngleFor2D, Space::World);
}

bool ModelData::BindModel(const FxStickMode* mode, Handle<ModelData> host) {
    if (!mode || !host || !IsInstanceObjValid() || WouldCarryItself(*host)) return false;
    const Handle<Transform> bone = host->GetBoneByName(mode->BoneName);
    if (!bone) return false;

    HangFrom(*host);
    mInstance.ParentReserveRotation(bone, mode->Offset);
    SetLayer(host->GetInstanceObj()->GetLayer());
    return true;
}

void ModelData::UnBindModel() {
    mBindToMount ? UnBindMount() : ReturnToOldParent();
}

void ModelData::RemoveBindModel() {
    for (const std::string_view name : CommonConst::ModelBindBone) {
        const Handle<Transform> bone = GetBoneByName(name);
        if (!bone) continue;
        // A copy of the children, since SetParent changes the bone's own list during the loop.
        const std::vector<Transform*> children = bone->GetChildren();
        for (Transform* child : children) {
            if (child->GetGameObject().GetComponentInChildren<SkinnedMeshRenderer>()) child->SetParent({});
        }
    }
    // Those stay where they are, for the scripts to bind again.
    for (const Handle<ModelData>& carried : std::vector(mCarried)) {
        // Riders keep their link here. The loop runs over a copy because LeaveCarrier erases from
        // mCarried.
        if (!carried->mBindToMount && carried->GetTransform() && !carried->GetTransform()->GetParent())
            carried->LeaveCarrier();
    }
}

// With an object, lets go of the models that hang below it or have no transform; with null, of
// all. RetireOldObject calls this before it destroys the old object, so that carried models are
// not destroyed with it.
void ModelData::DropCarriedModels(Handle<GameObject> object) {
    for (const Handle<ModelData>& carried : std::vector(mCarried)) {
        const Handle<Transform> transform = carried->GetTransform();
        if (!object || !transform || transform->IsChildOf(object->GetTransform())) carried->UnBindModel();
    }
}

// False means that the model has no object. A shadow that could not be made still gives true.
// Switching off keeps the shadow for the next time.
bool ModelData::OpenCircleShadow(bool flag) {
    if (mInstance.Empty()) return false;
    if (flag && !mCircleShadowObject) {
        mCircleShadowObject = MakeCircleShadow();
        if (mCircleShadowObject) mCircleShadowObject->SetName(fmt::format("circleShadow_{}", mSceneKey));
    }
    if (!mCircleShadowObject) return true;

    mCircleShadowObject->SetActive(flag);
    if (flag) {
        Transform& shadow = mCircleShadowObject->GetTransform();
        shadow.SetParent(GetTransform(), false);
        // Set at each opening, as a pooled shadow may come with another model's pose. An offset
        // from SetCircleShadowOffsetPosition is lost here.
        shadow.SetLocalPose(kUp * CommonConst::CommonCircleShadowOffsetY, {}, Vector3(1));
    }
    return true;
}

void ModelData::SetCircleShadowOffsetPosition(Vector3 offsetPosition) {
    if (mCircleShadowObject && mCircleShadowObject->IsActiveSelf())
        mCircleShadowObject->GetTransform().SetLocalPosition(offsetPosition);
}

void ModelData::ReleaseCircleShadow() {
    const Handle<GameObject> shadow = std::exchange(mCircleShadowObject, nullptr);
    if (!shadow) return;
    // Must happen before pooling, since MakeCircleShadow may hand the shadow to another model.
    PreviewLayers::Restore(*shadow);
    TemplateFactoryManager::GetInstance().AddInstaceToPool(ObjectSpawn::CircleShadowResPath, shadow);
}

}  // namespace ferro
