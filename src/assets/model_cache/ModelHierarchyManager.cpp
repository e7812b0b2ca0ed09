#include "assets/model_cache/ModelHierarchyManager.h"

#include "core/BLog.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

constexpr Vector3 kParkingPlace{-10000, -10000, -10000};

void List(std::string_view title, const GameObject& root) {
    constexpr std::string_view kRule = "------------------------------------------------------";
    constexpr std::string_view kHeader =
        "modelName    meshRenderExist    skinnedMeshRenderExist    matExist    animationExits";
    for (const std::string_view line : {kRule, title, kRule, kHeader}) BLog::LogDebug(line);
    ModelHierarchyManager::GetModelRootAllInfo(root);
}

}  // namespace

GameObject& ModelHierarchyManager::Root::Get() {
    if (!mObject) {
        mObject = GameObject::Create(mName);
        mObject->KeepAcrossScenes();
    }
    return *mObject;
}

void ModelHierarchyManager::Root::Adopt(Handle<GameObject> object) {
    if (object) object->GetTransform().SetParent(Get().GetTransform());
}

void ModelHierarchyManager::Root::Park(Handle<GameObject> object) {
    if (object) object->SetActive(false);
    Adopt(object);
    if (object) object->GetTransform().SetLocalPosition(kParkingPlace);
}

ModelHierarchyManager& ModelHierarchyManager::GetInstance() {
    return Immortal<ModelHierarchyManager>();
}

void ModelHierarchyManager::AddToInstanceRoot(Handle<GameObject> object) {
    mInstanceRootNode.Adopt(object);
}

void ModelHierarchyManager::AddtoTempGameObjectRoot(Handle<GameObject> object) {
    mTempGameObjectRootNode.Adopt(object);
}

void ModelHierarchyManager::AddToInstancePoolRoot(Handle<GameObject> object) {
    mInstancePoolNode.Park(object);
}

void ModelHierarchyManager::AddToObjectTemplateRoot(Handle<GameObject> object) {
    mObjectTemplatePoolNode.Park(object);
}

void ModelHierarchyManager::AddToBoneTemplateRoot(Handle<GameObject> object) {
    mBoneTemplatePoolNode.Park(object);
}

void ModelHierarchyManager::GetModelRootAllInfo(const GameObject& root) {
    for (const Transform* child : root.GetTransform().GetChildren()) {
        const Handle<MeshRenderer> rigid = child->GetComponent<MeshRenderer>();
        const Handle<SkinnedMeshRenderer> skinned = child->GetComponent<SkinnedMeshRenderer>();
        const bool hasMaterial = (rigid && rigid->GetSharedMaterial()) || (skinned && skinned->GetSharedMaterial());
        BLog::LogDebug("{0:>20}  {1:>8}    {2:>8}  {3:>8}   {4:>8}", child->GetName(), bool(rigid), bool(skinned),
                       hasMaterial, bool(child->GetComponent<ClipPlayer>()));
    }
}

void ModelHierarchyManager::GetModelTemplatePoolNodeAllInfo() {
    List("-----------ModelTemplatePoolNode All Info ------------", mObjectTemplatePoolNode.Get());
}

void ModelHierarchyManager::GetModelRootNodeAllInfo() {
    List("---------------ModelRootNode All Info ----------------", mInstanceRootNode.Get());
}

}  // namespace ferro
