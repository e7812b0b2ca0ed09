/*
 * Moves, turns, scales and hides a model. A wanted direction becomes a yaw in mTurn, where mOrg is
 * the yaw reached, mWantOrg the goal and mRoAngle what is left to turn; each UpdateDir then takes
 * one step. While the model rides, position and turns go to the mount, and the rider follows as
 * its child. Position, scale and hiding are kept in fields as well, so that an object placed later
 * can take them over.
 */
#include "models/ModelData.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

/// Degrees a frame, however long the frame takes.
constexpr float kRoSpeed = 15;
constexpr float kNoTurn = 0.001f;
constexpr float kNoDirection = 0.00001f;
constexpr float kHalfTurn = 180;
constexpr float kFullTurn = 360;

}  // namespace

// Works without an object too: mPosition is stored, and SetInstanceObject applies it once there is
// one.
void ModelData::SetPosition(Vector3 position) {
    mPosition = position;
    mFlags.mWasMoved = true;
    mBindToMount ? mCarrier->SetPosition(position) : mInstance.SetPos(position);
}

// Leaves mPosition alone, so the next SetPosition, or leaving a carrier, overrides this place.
void ModelData::SetLocalPosition(float x, float y, float z) {
    if (IsInstanceObjValid() && GetTransform()->GetParent()) mInstance.SetLocalPos({x, y, z});
}

// The zero vector also stands for "not mounted", so a caller cannot tell that from a mount at the
// origin.
Vector3 ModelData::GetMountGameObjectPosition() const {
    return mBindToMount && mCarrier->IsInstanceObjValid() ? mCarrier->mInstance.Pos() : Vector3();
}

void ModelData::SetScale(float scale) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(scale > 0)) return BLog::LogWarning("SetScale:Scale can't be negative");
    mDynScale = scale;
    RefreshFinalScale();
}

void ModelData::SetOriginalScale(Vector3 scale) {
    mOriginScale = scale;
    RefreshFinalScale();
}

// The two factors multiply: an original scale of 2 and a dynamic one of 1.5 give 3. A new object
// brings its own mOriginScale, while mDynScale stays.
void ModelData::RefreshFinalScale() {
    if (IsInstanceObjValid()) GetTransform()->SetLocalScale(mOriginScale * mDynScale);
}

Handle<Transform> ModelData::GetTurningTarget() const {
    return mBindToMount ? mCarrier->GetTransform() : GetTransform();
}

void ModelData::TurnAboutOwnUp(float angle) {
    // Turns about the model's own up axis, because the model may be tilted by AdjustAngleFor2D and
    // turning about the world's axis would swing the tilt around.
    if (const Handle<Transform> target = GetTurningTarget()) target->Rotate(AngleAxis(angle, kUp), Space::Self);
}

// False when the direction has no usable length on the ground, with y ignored; mTurn then stays
// unchanged.
bool ModelData::SetWantedDirection(Vector3 direction) {
    if (!(std::hypot(direction.x, direction.z) > kNoDirection)) return false;
    // Yaw 0 looks along negative x: (0, 0, 1) gives 90 and (1, 0, 0) gives 180. For (0, 0, -1) the
    // result is -90, which the next line brings to 270.
    const float yaw = glm::degrees(std::atan2(direction.z, -direction.x));
    SmoothDirToYaw(std::fmod(yaw + kFullTurn, kFullTurn));
    return true;
}

void ModelData::SmoothDir(Vector3 direction) {
    SetWantedDirection(direction);
}

void ModelData::SmoothDirToYaw(float wantOrg) {
    mTurn.mWantOrg = wantOrg;
    ComputeAngle();
}

void ModelData::ImmediateDir(Vector3 direction) {
    if (!IsInstanceObjValid() || !SetWantedDirection(direction)) return;
    mTurn.mOrg = mTurn.mWantOrg;
    // The remainder is set to 0 as it is used, or UpdateDir would make the same turn again.
    TurnAboutOwnUp(std::exchange(mTurn.mRoAngle, 0.f));
}

// Picks the shorter way round. From 350 to 10 the difference of -340 becomes 20, and from 10 to
// 350 it becomes -20. A half turn comes out as -180. One correction is enough as long as both yaws
// lie between 0 and 360.
void ModelData::ComputeAngle() {
    float angle = mTurn.mWantOrg - mTurn.mOrg;
    if (angle >= kHalfTurn) {
        angle -= kFullTurn;
    } else if (angle < -kHalfTurn) {
        angle += kFullTurn;
    }
    // A NaN goal leaves nothing to turn, so it cannot get into mOrg or the transform.
    mTurn.mRoAngle = std::isnan(angle) ? 0 : angle;
}

void ModelData::UpdateDir() {
    if (std::abs(mTurn.mRoAngle) <= kNoTurn) return;
    // A remainder of 40 is turned in steps of 15, 15 and 10.
    const float step = std::clamp(mTurn.mRoAngle, -kRoSpeed, kRoSpeed);
    mTurn.mRoAngle -= step;
    mTurn.mOrg += step;
    // The last step equals the remainder, so the difference is exactly 0. Taking the goal itself
    // keeps rounding errors from adding up in mOrg.
    if (mTurn.mRoAngle == 0) {
        mTurn.mOrg = mTurn.mWantOrg;
    } else if (step > 0 ? mTurn.mOrg > kFullTurn : mTurn.mOrg < 0) {
        // Brings mOrg back into the circle: 350 + 15 = 365 becomes 5, and 10 - 15 = -5 becomes
        // 355.
        mTurn.mOrg -= std::copysign(kFullTurn, step);
    }
    TurnAboutOwnUp(step);
}

void ModelData::SetRotate(Vector3 axis, float angle, Space space) {
    const Handle<Transform> target = GetTurningTarget();
    if (IsInstanceObjValid() && target) target->Rotate(AngleAxis(angle, axis), space);
}

void ModelData::SetRotateByEuler(Vector3 angles) {
    const Handle<Transform> target = GetTurningTarget();
    if (IsInstanceObjValid() && target) target->SetEulerAngles(angles);
}

// Turns the model's own object even while it rides, unlike SetRotateByEuler, which then turns the
// mount.
void ModelData::SetLocalRotate(Vector3 angles) {
    if (IsInstanceObjValid()) GetTransform()->SetLocalEulerAngles(angles);
}

Vector3 ModelData::GetForwardDir() const {
    return IsInstanceObjValid() ? GetTransform()->GetForward() : Vector3();
}

// The rotation that the object will have once the rest of mRoAngle is turned. Needs a valid
// object, which the callers check.
Quaternion ModelData::GetWantedRotation() const {
    return GetTransform()->GetRotation() * AngleAxis(mTurn.mRoAngle, kUp);
}

Vector3 ModelData::GetWantedEulerAngle() const {
    return IsInstanceObjValid() ? ToEuler(GetWantedRotation()) : Vector3();
}

Vector3 ModelData::GetWantedEulerAngleWithoutAdjustAngle() const {
    // The tilt was applied in world space, so its inverse is multiplied from the left to take it
    // off again.
    return IsInstanceObjValid() ? ToEuler(AngleAxis(-AdjustAngleFor2D, kRight) * GetWantedRotation()) : Vector3();
}

bool ModelData::IsValidOrWarn(std::string_view operation) const {
    if (!IsInstanceObjValid()) BLog::LogWarning("{0}: Invalid InstanceObj, sceneKey = {1}", operation, mSceneKey);
    return IsInstanceObjValid();
}

// Lasts until another object is placed, when AddBoxColliderComponent measures the box anew.
void ModelData::SetBoundsCenter(Vector3 center) {
    if (IsValidOrWarn("SetBoundsCenter") && mInstance.Boxcollider()) mInstance.Boxcollider()->SetCenter(center);
}

void ModelData::SetBoundsSize(Vector3 size) {
    if (IsValidOrWarn("SetBoundsSize") && mInstance.Boxcollider()) mInstance.Boxcollider()->SetSize(size);
}

void ModelData::SetSkinMeshRenderBounds(Vector3 center, Vector3 size) {
    // Bounds hold half sizes. The new bounds also change what GetModelHeight returns and what
    // MeasurePickBox measures.
    if (IsValidOrWarn("SetSkinMeshRenderBounds") && mSkin) mSkin->SetLocalBounds({center, size * 0.5f});
}

// A skin follows its bones whenever it is drawn, so the animator is all there is to switch.
void ModelData::SetSkinMeshRenderAlwaysUpdate(bool flag) {
    if (!mSkin) BLog::LogWarning("SetSkinMeshRenderAlwaysUpdate: skinmeshrender is null, sceneKey = {0}", mSceneKey);
    if (const Handle<Animator> animator = mInstance.ObjAnimation())
        animator->SetCullingMode(flag ? AnimatorCulling::AlwaysAnimate : AnimatorCulling::CullTransformUpdates);
}

// Lasts until another object is placed, which gets the registry's value for its kind.
void ModelData::SetSkinMeshRenderQuality(int quality) {
    if (!mSkin) return BLog::LogWarning("SetSkinMeshRenderQuality: skinmeshrender is null, sceneKey = {0}", mSceneKey);
    mSkin->SetBonesPerVertex(quality);
}

void ModelData::SetLayer(int layer) {
    if (IsValidOrWarn("SetLayer")) mInstance.InstanceObject()->SetLayer(layer);
}

void ModelData::SetHideObject(bool hide) {
    // An object that is placed later takes the flag over.
    if (std::exchange(mFlags.mIsHided, hide) == hide || mInstance.Empty()) return;
    if (const Handle<Renderer> renderer = FindSingleRender()) {
        // The object itself stays active, so effects attached to it need hiding of their own. The
        // other branch deactivates the whole object and everything below it.
        renderer->SetEnabled(!hide);
        HideAllAttachedFx(hide);
    } else {
        mInstance.InstanceObject()->SetActive(!hide);
    }
}

// For a skin this is the height of the local bounds, without the object's scale. Otherwise the
// pick box answers, and 0 means that there is none.
float ModelData::GetModelHeight() {
    if (IsSkinRenderValid()) return mSkin->GetLocalBounds().GetSize().y;
    const Handle<BoxCollider> collider = mInstance.Boxcollider();
    return collider ? collider->GetSize().y : 0;
}

}  // namespace ferro
