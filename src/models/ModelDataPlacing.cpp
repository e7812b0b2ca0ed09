/*
 * Puts a spawned object in place as the body of a model, be it a dummy or the real one, and gives
 * it a box for picking. SetInstanceObject wraps the new object, carries over scale, position,
 * visibility and links from the model's fields, and then retires the old object. The new one has
 * to be ready by then, because children and the seat on a mount move over to it. A dummy stops
 * short of the first animation and the layer.
 */
#include "assets/model_cache/ModelHierarchyManager.h"
#include "models/ModelDataManager.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

/// Before the first object, a position nearer to the origin than this, squared, counts as not given.
constexpr float kAtOrigin = 1e-10f;
/// How much of a character's width picks hit: its bounds reach to the finger tips.
constexpr float kPickWidth = 0.75f;
/// A dummy that is no taller than twice this gets the box below instead.
constexpr float kFlatDummyExtent = 0.5f;
// Two units along each side, standing on the object's origin.
constexpr Bounds kFlatDummyBox{{0, 1, 0}, {1, 1, 1}};

// Kinds that are not listed, such as Item and Weapon, get the default layer.
int GetLayerOf(EntityType type) {
    switch (type) {
        case EntityType::MainRole: return CommonConst::UserLayer;
        case EntityType::OtherRole:
        case EntityType::Pet:
        case EntityType::Wing:
        case EntityType::Sprite: return CommonConst::PlayerLayer;
        default: return CommonConst::DefaultLayer;
    }
}

// The prefix is compared without regard to case, so "Bip_Spine" counts, while the names in
// ModelBindBone must match exactly.
bool IsOfTheSkeleton(const std::string& name) {
    return ToLower(name).starts_with("bip_") ||
           std::ranges::find(CommonConst::ModelBindBone, name) != CommonConst::ModelBindBone.end();
}

}  // namespace

// May be called again to replace the object. On failure the old object stays in use, and if the
// spawn returns the same object nothing is redone.
bool ModelData::SetInstanceObject(bool notFromTemplate) {
    const Handle<GameObject> object = mObjectSpawn->Generate(notFromTemplate);
    if (!object) {
        BLog::LogWarningOrError("Create ModelData Failed, instanceObject is Null. {0}", GetVisualInfo());
        return false;
    }
    const Handle<GameObject> old = mInstance.InstanceObject();
    if (old == object) return true;

    // Needs the old object, as the bones are looked up in the current instance. After Wrap it
    // would search the new one.
    RemoveBindModel();
    mRegistry->UnLinkGameObject2Model(old);
    Wrap(*object);
    mRegistry->LinkGameObject2Model(object, mId);
    const bool isDummy = mObjectSpawn->IsUsingDummy();
    if (!isDummy) object->GetTransform().SetLocalScale(mOriginScale * mDynScale);
    // A model that was never given a place leaves its object where the spawn put it.
    if (mFlags.mWasMoved || glm::dot(mPosition, mPosition) >= kAtOrigin) SetPosition(mPosition);
    AddBoxColliderComponent();
    mAnimationManager.OnInit(*this);
    if (mSkin) mSkin->SetBonesPerVertex(mRegistry->GetSkinQuality(mEntityType));
    // Hidden as SetHideObject hides it. Deactivated before its first animation starts, it keeps that animation.
    if (const Handle<Renderer> renderer = FindSingleRender()) {
        renderer->SetEnabled(!mFlags.mIsHided);
    } else if (mFlags.mIsHided) {
        object->SetActive(false);
    }
    // Follows the placing above: a rider's SetPosition moves the mount, and the seat is then
    // copied from the old object, which still hangs on the bone.
    if (old) RetireOldObject(*old);
    if (isDummy) return true;

    // What stands in for a template that could not be built must not be handed to the models of a later one.
    const std::shared_ptr<TemplateFactory>& factory = mObjectSpawn->GetTemplateFactory();
    if (!factory || !factory->IsCreated()) mFlags.mCanCacheInstance = false;
    StartFirstAnimation();
    object->SetLayer(GetLayerOf(mEntityType));
    return true;
}

void ModelData::Wrap(GameObject& object) {
    mInstance.Cast(object, false);
    ModelHierarchyManager::GetInstance().AddToInstanceRoot(object);
    // Read before SetInstanceObject applies mDynScale; read later, it would contain that factor
    // and the next refresh would multiply it in twice.
    mOriginScale = object.GetTransform().GetLocalScale();

    mSkin = mInstance.Renderer();
    if (!mSkin) mInstance.MeshRenders();
    ClearCurrentMats();
    // Both sets belong to the previous object. Kept, they would stop TrySaveRawMats from reading
    // the new renderer, and a restore would show the old object's materials.
    mRawMats = mOriginalMats = std::nullopt;
    mLooks = {};
}

void ModelData::RetireOldObject(GameObject& old) {
    // Grafting comes first: what hangs directly from the old root moves to the new one, and
    // DropCarriedModels then finds just what is left below the old object.
    GraftOldObjectChild(old);
    DropCarriedModels(old);

    if (mBindToMount) {
        const Transform& seat = old.GetTransform();
        mInstance.Parent(seat.GetParent(), seat.GetLocalPosition());
        // Together with the line above this gives the new object the same bone, offset and angles.
        // A model attached through BindModel is not seated again but loses its link.
        GetTransform()->SetLocalRotation(seat.GetLocalRotation());
    } else {
        LeaveCarrier();
    }
    // It is destroyed only after this frame has been drawn.
    old.SetActive(false);
    ferro::Destroy(old);
}

void ModelData::GraftOldObjectChild(GameObject& old) {
    const std::vector<Transform*> children = old.GetTransform().GetChildren();
    // Bones stay behind, as the new object brings its own. The rest keeps its local pose under the
    // new root.
    for (Transform* child : children) {
        if (!IsOfTheSkeleton(child->GetName())) child->SetParent(GetTransform(), false);
    }
}

// Null when there is no skin and the number of mesh renderers is not exactly one. Hiding then has
// to deactivate the whole object.
Handle<Renderer> ModelData::FindSingleRender() {
    if (mSkin) return mSkin;
    const std::vector<Handle<MeshRenderer>>& renderers = mInstance.MeshRenders();
    return renderers.size() == 1 ? renderers.front() : nullptr;
}

void ModelData::AddBoxColliderComponent() {
    if (mEntityType == EntityType::Wing) return;
    if (mInstance.Empty()) {
        return BLog::LogWarning("AddBoxColliderComponent: Invalid InstanceObj, sceneKey = {0}, {1}", mSceneKey,
                                GetVisualInfo());
    }

    // The object may already have a collider, perhaps switched off or set as a trigger, so both
    // settings are written each time. Without a measured box its centre and size stay as they are.
    const Handle<BoxCollider> collider = mInstance.InstanceObject()->GetOrAddComponent<BoxCollider>();
    collider->SetEnabled(true);
    collider->SetTrigger(false);
    if (const std::optional<Bounds> box = MeasurePickBox()) {
        collider->SetCenter(box->center);
        collider->SetSize(box->GetSize());
    }
}

std::optional<Bounds> ModelData::MeasurePickBox() {
    if (mSkin) {
        Bounds box = mSkin->GetLocalBounds();
        // Sets the bottom of the box at the object's origin: with a half height of 0.9 it reaches
        // from 0 to 1.8.
        box.center.y = box.extents.y;
        // A half width of 0.4 becomes 0.3. Items and weapons have no arms to allow for and keep
        // their full width.
        if (mEntityType != EntityType::Item && mEntityType != EntityType::Weapon) box.extents.x *= kPickWidth;
        return box;
    }

    const std::vector<Handle<MeshRenderer>>& renderers = mInstance.MeshRenders();
    if (renderers.empty()) return std::nullopt;
    Bounds box = renderers.front()->GetBounds();
    // The first renderer alone is measured. A half height of 0.9 gives a box from 0 to 1.8, while
    // 0.3 is too flat and gives kFlatDummyBox.
    if (mObjectSpawn->IsUsingDummy())
        return box.extents.y > kFlatDummyExtent ? Bounds{kUp * box.extents.y, box.extents} : kFlatDummyBox;

    for (const Handle<MeshRenderer>& renderer : renderers) box.Encapsulate(renderer->GetBounds());
    return Bounds{GetTransform()->InverseTransformPoint(box.center), box.extents};
}

}  // namespace ferro
