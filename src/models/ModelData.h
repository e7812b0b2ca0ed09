#pragma once

#include "assets/model_cache/EntityType.h"
#include "assets/pools/Instance.h"
#include "core/CommonConst.h"
#include "fx/effects/FxCarrier.h"
#include "models/AnimManager.h"
#include "platform/engine/render/Material.h"

namespace ferro {

class BlinkObject;
class BlinkObjectRimLight;
class DynamicDisslove;
class ModelDataManager;
class MotionGhost2;
class ObjectSpawn;
class VisualPropertyInfo;
struct FxStickMode;

/// One displayed model, made by ModelDataManager. Hold it by Handle or by id: the record is rented again as soon as
/// the model is gone. Main thread only.
///
/// A model is valid once its real object, and not just a dummy, is placed. Most operations do nothing before that.
/// Every script callback is called once at most, and is dropped uncalled when the model goes first.
class ModelData final : public FxCarrier {
public:
    using Materials = std::vector<Ref<Material>>;

    /// Degrees that models lean about the world's x axis. They turn about their own up axis, which keeps the lean.
    static float& AdjustAngleFor2D;

    // Life: ModelData.cpp and ModelDataPlacing.cpp.

    /// The object goes to the instance pool unless its materials or parts were changed. Models that it carries get off.
    void Destroy(std::optional<bool> cacheInstance = {});
    /// Lets a model that shows a dummy fetch its real object.
    void UseBackNormalRes(LuaFunction callBack);
    /// Replaces parts of a multi-part model, and with them its object. One change at a time. `callBack` may be called
    /// inside this call, and is not called when the parts cannot be loaded or the model is not made of parts.
    void ChangeElement(const VisualPropertyInfo* vpi, LuaFunction callBack);

    int GetId() const { return mId; }
    int GetSceneKey() const { return mSceneKey; }
    EntityType GetEntityType() const { return mEntityType; }
    /// What it shows, changed parts included; null for a record that is no model.
    const std::shared_ptr<VisualPropertyInfo>& GetVPI() const { return mVisualInfo; }
    /// A few words for the log.
    std::string GetVisualInfo() const;
    bool HaveChangedFashion() const { return mFlags.mHaveChangedFashion; }

    /// These two answer for a dummy as well.
    Instance& GetInstance() { return mInstance; }
    Handle<Transform> GetTransform() const { return mInstance.GetTransform(); }
    bool IsInstanceObjValid() const { return mFlags.mCompleteCreateRealObject && !mInstance.Empty(); }
    bool IsSkinRenderValid() const;
    Handle<GameObject> GetInstanceObj() const { return IsInstanceObjValid() ? mInstance.InstanceObject() : nullptr; }
    /// The skinned renderer, or else the only mesh renderer.
    Handle<Renderer> GetSingleRender();
    Handle<Transform> GetBoneByName(std::string_view name) override;
    /// The caller's own copy of the template, or of the current object once parts have been changed.
    Handle<GameObject> GetRawGameObjectCopy(bool& isRealRaw) const;

    // Animation: ModelDataAnimation.cpp. See AnimManager.

    bool SetAnimation(std::string animName, WrapMode wrapMode, EAnimCrossFadeType type, float startTime,
                      std::optional<int> layer = {});
    bool SetAnimation2(std::string animName, WrapMode wrapMode, EAnimCrossFadeType type, float startTime,
                       float fadeTime, std::optional<int> layer = {});
    void PlayAnimation(const std::string& animName) { mAnimationManager.PlayAnimation(animName); }
    /// What plays when the real object is placed, in place of "stat".
    void SetBornAnimName(std::string name) { mBornAnimName = std::move(name); }
    void PauseAnimation() { mAnimationManager.PauseAnimation(); }
    void ResumeAnimation() { mAnimationManager.ResumeAnimation(); }
    void SetAnimationSpeed(float speed) { mAnimationManager.SetAnimationSpeed(speed); }
    float GetAnimateLength(const std::string& animName);
    const std::string& GetCurrentAnimationName() const { return mAnimationManager.CurrentAnimName(); }
    float GetCurrentAnimationNormalizedTime() const { return mAnimationManager.GetCurrentAnimationNormalizedTime(); }
    bool GetAllAnimationLoadCompleted() const;
    /// `time` is normalized. No key when the callback was not taken.
    std::optional<std::string> RegisterAnimCallback(const std::string& animName, LuaFunction callback, AnimCBMode mode,
                                                    float time, std::optional<bool> removeOldEvent = {});

    // Place and facing: ModelDataTransform.cpp. A rider moves and turns its mount.

    /// As the scripts give it: with z reversed.
    void SetScriptPosition(float x, float y, float z) { SetPosition({x, y, -z}); }
    /// In the scene's coordinates. An object that is placed later takes it over.
    void SetPosition(Vector3 position);
    Vector3 GetPosition() const override { return mPosition; }
    void SetLocalPosition(float x, float y, float z);
    /// Zero without a mount.
    Vector3 GetMountGameObjectPosition() const;
    /// A factor on the object's own scale.
    void SetScale(float scale);
    void SetOriginalScale(Vector3 scale);

    /// The model turns the short way, by a fixed step a frame, until its left side faces `direction`.
    void SmoothDir(Vector3 direction);
    void SmoothDirToYaw(float wantOrg);
    void ImmediateDir(Vector3 direction);
    /// Turns by the yaw reached so far, for an object that has not been turned yet.
    void RefreshDir() { TurnAboutOwnUp(mTurn.mOrg); }
    /// These four leave the yaw that the model keeps as it is.
    void SetRotate(Vector3 axis, float angle, Space space);
    void SetRotateZ(float angle) { SetRotate(kUp, angle, Space::World); }
    void SetRotateByEuler(Vector3 angles);
    void SetLocalRotate(Vector3 angles);
    /// What its turns act on: the mount's transform while it rides, else its own.
    Handle<Transform> GetTurningTarget() const;
    Vector3 GetForwardDir() const;
    /// In the world, once the turn under way is done.
    Vector3 GetWantedEulerAngle() const override;
    Vector3 GetWantedEulerAngleWithoutAdjustAngle() const override;

    /// Of the box that picks hit.
    void SetBoundsCenter(Vector3 center);
    void SetBoundsSize(Vector3 size);
    void SetSkinMeshRenderBounds(Vector3 center, Vector3 size);
    /// Whether the bones move while no camera sees the model.
    void SetSkinMeshRenderAlwaysUpdate(bool flag);
    void SetSkinMeshRenderQuality(int quality);
    /// Of the root object alone.
    void SetLayer(int layer);
    void SetHideObject(bool hide);
    float GetModelHeight();

    // Looks: ModelDataMaterials.cpp. Nothing here changes another model of the same template.

    /// Makes the model's own copies of its single renderer's materials, once for an object.
    void TrySaveRawMats();
    /// The copies, or else the shared materials.
    Materials GetCurrentMaterials();
    Materials GetCopyMaterials();
    void SetCurrentMaterials(Materials materials);
    std::string GetCurrentShaderName();
    /// The renderers' own materials, for editing.
    Materials GetMaterials();
    /// Puts the shared materials back, and takes the property block off the renderer until it is next applied. A model
    /// whose outline is switched otherwise than by default gets fresh copies of them, with its outline as it wants it.
    void SetNormalEffect();
    PropertyBlock& GetRenderPropertyBlock() { return mMatPropertyBlock; }
    void SetRenderPropertyBlock();
    bool MaterialHasProperty(PropertyId id);

    /// A skinned model takes these four into its property block.
    void ChangeMaterialTexture(PropertyId id, Ref<Texture> texture);
    void ChangeMaterialColor(PropertyId id, Color color) { ChangeMaterialVector(id, color.ToVector()); }
    void ChangeMaterialFloat(PropertyId id, float value) { ChangeMaterialVector(id, {value, 0, 0, 0}); }
    void ChangeMaterialVector(PropertyId id, Vector4 value);
    void ChangeMaterialShader(Ref<Shader> shader);
    void ChangeMaterialAlpha(float alpha);
    void OpenOutLinePass(bool flag);

    // Passing looks: ModelDataLooks.cpp. See the components under looks/.

    void SetBlinkEffect(float duration, float toIntensity);
    void SetBlinkEffectRimLight(float duration, float rimPower, Color srcColor, Color dstColor);
    void SetDynamicDissloveEffect(float speed, float startValue, float endValue, Vector4 zeroPos,
                                  std::string_view matBundlePath, LuaFunction callBack);
    void OpenMotionGhost(bool useSoulModel, Color color, float sampleTime, float maxCount, float closeDelay);
    void CloseMotionGhost();

    // What carries the model and what it carries: ModelDataMounts.cpp. No model can come to carry itself.

    /// Sits on the mount's bone, "Ride" unless another is named. An earlier ride ends even when the bone is missing.
    bool BindMount(Handle<ModelData> mount, Vector3 offset, std::optional<std::string_view> boneName = {});
    void UnBindMount();
    /// Hangs from `host` by the bone and the offset of `mode`, without steering it.
    bool BindModel(const FxStickMode* mode, Handle<ModelData> host);
    void UnBindModel();
    /// False without an object.
    bool OpenCircleShadow(bool flag);
    void SetCircleShadowOffsetPosition(Vector3 offsetPosition);

private:
    friend class AnimManager;
    friend class ModelDataManager;

    struct Flags {
        bool mUseDummyResInit = false;  ///< It began on a dummy, which the real object has yet to replace.
        bool mCreateSucced = false;     ///< Some object, perhaps a dummy, has been placed.
        bool mCompleteCreateRealObject = false;
        bool mIsChangePending = false;
        bool mHaveChangedFashion = false;
        bool mCanCacheInstance = true;
        bool mIsHided = false;
        bool mWasMoved = false;  ///< It has been given a position, if only the origin.
        bool mOpenOutline = !CommonConst::CloseModelOutLine;
        bool mIsTakenApart = false;  ///< Destroyed, and at most waiting for the end of the registry's walk.
    };

    struct Callbacks {
        LuaFunction mSucCallBack;
        LuaFunction mDummyResSucCallBack;
        LuaFunction mUseBackSucCallBack;
        LuaFunction mChangeElementCallBack;
    };

    /// In degrees.
    struct Turn {
        float mOrg = 0;      ///< The yaw reached.
        float mWantOrg = 0;  ///< The yaw wanted.
        float mRoAngle = 0;  ///< What is left to turn.
    };

    struct LookComponents {
        Handle<BlinkObject> mBlinkComponent;
        Handle<BlinkObjectRimLight> mBlinkRimLightComponent;
        Handle<DynamicDisslove> mDissloveComponent;
        Handle<MotionGhost2> mGhostComponent;
    };

    void SetInitData(ModelDataManager& registry, int id, int sceneKey, EntityType eType, LuaFunction sucCallBack,
                     std::shared_ptr<VisualPropertyInfo> vpi, bool useDummyRes, LuaFunction dummyResSucCallBack);
    void GenerateByTemplateFactory();
    void OnObjectCreated();
    void ReportPlacedObject();
    void DoSucCallBack();
    bool MayChangeElement(const VisualPropertyInfo* vpi) const;
    void LogChangeElementFailure(std::string_view error) const;
    void OnChangeElementComplete();
    void OnChangeElementFailed();
    void Update();
    void TakeApart(bool cacheInstance);
    void RemoveGameObject(bool cacheInstance);
    void Reset() override;
    Instance* GetModelInstance() override { return &mInstance; }

    /// False when the spawner has no object to give, and the model keeps what it shows.
    bool SetInstanceObject(bool notFromTemplate);
    void Wrap(GameObject& object);
    void RetireOldObject(GameObject& old);
    void GraftOldObjectChild(GameObject& old);
    void AddBoxColliderComponent();
    std::optional<Bounds> MeasurePickBox();
    Handle<Renderer> FindSingleRender();

    void StartFirstAnimation();

    void RefreshFinalScale();
    void TurnAboutOwnUp(float angle);
    bool SetWantedDirection(Vector3 direction);
    void ComputeAngle();
    void UpdateDir();
    Quaternion GetWantedRotation() const;
    bool IsValidOrWarn(std::string_view operation) const;

    const Materials& TakeOwnMaterials(Renderer& renderer);
    Materials TakeMeshMaterials();
    Materials TakeMaterialsToChange();
    void ClearCurrentMats();
    /// Like SetNormalEffect, but makes no new copies: for an object that goes to the pool.
    bool RestoreRawMats();
    void SetOriginMat();
    /// False when nothing was put back.
    bool RestoreMaterials(const std::optional<Materials>& materials, std::string_view failure);
    void SwitchOutlinePasses();
    void CloseOutLinePass();

    void StopLookComponents();

    bool WouldCarryItself(const ModelData& carrier) const;
    void HangFrom(ModelData& carrier);
    void LeaveCarrier();
    void ReturnToOldParent();
    void RemoveBindModel();
    /// Lets those models get off that hang below `object`; without one, all.
    void DropCarriedModels(Handle<GameObject> object = {});
    void ReleaseCircleShadow();

    ModelDataManager* mRegistry = nullptr;
    int mId = 0;
    int mSceneKey = 0;
    EntityType mEntityType = EntityType::Invalid;
    std::shared_ptr<VisualPropertyInfo> mVisualInfo;
    std::shared_ptr<ObjectSpawn> mObjectSpawn;
    std::string mTemplateKey;
    Flags mFlags;
    Callbacks mCallbacks;

    Instance mInstance;
    /// Found before anything hangs from the object, so that it is never that of a carried model.
    Handle<SkinnedMeshRenderer> mSkin;
    AnimManager mAnimationManager;
    std::string mBornAnimName;

    Vector3 mPosition;
    float mDynScale = 1;
    Vector3 mOriginScale{1};
    Turn mTurn;

    std::optional<Materials> mRawMats;       ///< The shared ones, as first seen.
    std::optional<Materials> mCurrentMats;   ///< The model's own copies.
    std::optional<Materials> mOriginalMats;  ///< What was there before GetMaterials handed out its own.
    PropertyBlock mMatPropertyBlock;
    LookComponents mLooks;

    Handle<ModelData> mCarrier;  ///< The mount or the host.
    bool mBindToMount = false;
    Handle<Transform> mOldParent;
    std::vector<Handle<ModelData>> mCarried;
    Handle<GameObject> mCircleShadowObject;
};

}  // namespace ferro
