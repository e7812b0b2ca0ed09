/*
 * Runs the life of one model record, from the request for its object to its teardown and reuse.
 * SetInitData picks a recipe and asks a spawn for the object; the spawn answers through
 * OnObjectCreated, once for a dummy and again when the real object follows. ChangeElement then
 * swaps the parts of a finished model, one change at a time. The flags hold the stage reached and
 * decide which callback is due. Since a script may destroy the model from inside a callback, the
 * code holds on to what it still needs or checks a handle afterwards.
 */
#include "models/ModelData.h"

#include "core/LuaScriptMgr.h"
#include "models/ModelDataManager.h"
#include "models/preview/PreviewLayers.h"
#include "models/spawn/MultiSkinObjectSpawn.h"
#include "models/spawn/NoSkinObjectSpawn.h"
#include "models/spawn/PrefabObjctSpawn.h"
#include "models/spawn/SingleSkinObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace ferro {
namespace {

/// One of the four ways to build a model.
struct Recipe {
    std::shared_ptr<ObjectSpawn> (*makeSpawn)(int id, int sceneKey, EntityType, bool useDummyRes, bool rapidCreate);
    bool (VisualPropertyInfo::*isValid)() const;
    std::string (VisualPropertyInfo::*getTemplateKey)() const;
    // Formatted with the scene key and the entity type; only the text for several parts uses the
    // second.
    std::string_view refusal;
};

template <class Spawn>
std::shared_ptr<ObjectSpawn> MakeSpawn(int id, int sceneKey, EntityType type, bool useDummyRes, bool rapidCreate) {
    return std::make_shared<Spawn>(id, sceneKey, type, useDummyRes, rapidCreate);
}

using Info = VisualPropertyInfo;
constexpr Recipe kPrefab{&MakeSpawn<PrefabObjctSpawn>, &Info::CheckIsValidPrefab, &Info::GetPrefabTemplateKey,
                         "Create prefabObject failed:invalid VisualPropertyInfo sceneKey = {0}"};
constexpr Recipe kMultiSkin{&MakeSpawn<MultiSkinObjectSpawn>, &Info::CheckIsValidMultiSkin,
                            &Info::GetMultiSkinTemplateKey,
                            "Create MultiSkinObject failed:invalid VisualPropertyInfo sceneKey = {0}, {1}"};
constexpr Recipe kNoSkin{&MakeSpawn<NoSkinObjectSpawn>, &Info::CheckIsValidNoSkin, &Info::GetNoSkinTemplateKey,
                         "Create NoSkinObject failed:invalid VisualPropertyInfo sceneKey = {0}"};
constexpr Recipe kSingleSkin{&MakeSpawn<SingleSkinObjectSpawn>, &Info::CheckIsValidSingleSkin,
                             &Info::GetSingleSkinTemplateKey,
                             "Create SingleSkinObject failed:invalid VisualPropertyInfo sceneKey = {0}"};

// The order decides. A prefab name wins over all else, and several parts win over an animation
// name: three parts with an animation are multi-skin, one part with it is single-skin, and one
// part without it has no skin. SetInitData takes the spawn from this choice and
// GenerateByTemplateFactory the key, so both have to get the same answer for one info.
const Recipe& ChooseRecipe(const VisualPropertyInfo& vpi) {
    if (!vpi.prefabName().empty()) return kPrefab;
    if (vpi.partCount() > 1) return kMultiSkin;
    return vpi.animName().empty() ? kNoSkin : kSingleSkin;
}

/// The callback may destroy its model and rent the record again, so the field is not touched afterwards.
void CallOnce(LuaFunction& callback) {
    std::exchange(callback, nullptr)();
}

}  // namespace

// A second name for the spawn's variable and not a copy, so a write through either is seen by
// both.
float& ModelData::AdjustAngleFor2D = ObjectSpawn::AdjustAngleFor2D;

void ModelData::SetInitData(ModelDataManager& registry, int id, int sceneKey, EntityType eType, LuaFunction sucCallBack,
                            std::shared_ptr<VisualPropertyInfo> vpi, bool useDummyRes,
                            LuaFunction dummyResSucCallBack) {
    mRegistry = &registry;
    mId = id;
    mSceneKey = sceneKey;
    mEntityType = eType;
    mVisualInfo = std::move(vpi);
    // Also clears the mark that the last teardown left on a reused record, without which Destroy
    // would return at once.
    mFlags = {.mUseDummyResInit = useDummyRes};
    // Stored before the generation starts, so that an answer from inside that call finds them.
    mCallbacks.mSucCallBack = std::move(sucCallBack);
    mCallbacks.mDummyResSucCallBack = std::move(dummyResSucCallBack);

    mObjectSpawn =
        ChooseRecipe(*mVisualInfo).makeSpawn(id, sceneKey, eType, useDummyRes, mVisualInfo->getRapidCreate());
    GenerateByTemplateFactory();
}

void ModelData::GenerateByTemplateFactory() {
    const Recipe& recipe = ChooseRecipe(*mVisualInfo);
    // A refused info is only logged: no object is asked for, and the success callback stays
    // uncalled.
    if (!std::invoke(recipe.isValid, mVisualInfo))
        return BLog::LogWarningOrError(recipe.refusal, mSceneKey, mEntityType);

    mTemplateKey = std::invoke(recipe.getTemplateKey, mVisualInfo);
    // Keeps the spawn alive through the call below. If it answers inside, a script may destroy the
    // model, and TakeApart lets go of the member.
    const std::shared_ptr<ObjectSpawn> spawn = mObjectSpawn;
    spawn->RegisterLoadCompleteEvent([this] { OnObjectCreated(); });
    spawn->GenerateByTemplateFactory(mTemplateKey, mVisualInfo);
}

void ModelData::OnObjectCreated() {
    try {
        SetInstanceObject(false);
        // A callback run while reporting may destroy the model, and the outline must then be left
        // alone.
        const Handle<ModelData> self = this;
        ReportPlacedObject();
        if (self) CloseOutLinePass();
    } catch (const std::exception& failure) {
        BLog::LogWarning("Error:ModelData OnObjectCreated: {0}, {1}, {2}", failure.what(), mSceneKey, GetVisualInfo());
    }
}

// A model that asked for a dummy reports success with it, and when UseBackNormalRes later brings
// the real object, mUseBackSucCallBack runs. A model that did not ask but gets a dummy in the
// meantime runs mDummyResSucCallBack for it, and reports success once the real object is there.
void ModelData::ReportPlacedObject() {
    const bool isDummy = mObjectSpawn->IsUsingDummy();
    const bool isFirst = !std::exchange(mFlags.mCreateSucced, true);
    if (!isDummy) mFlags.mCompleteCreateRealObject = true;

    // A model that asked for a dummy has succeeded with its first object, any other only with its real one.
    const bool isSuccess = mFlags.mUseDummyResInit ? isFirst : !isDummy;
    // The script is not run from here. The registry gets the id, and DoSucCallBack makes the call.
    if (isSuccess) mRegistry->AddDelayCallBackModel(mId);

    if (isDummy) {
        if (!isSuccess) CallOnce(mCallbacks.mDummyResSucCallBack);
    } else if (std::exchange(mFlags.mUseDummyResInit, false)) {
        // The flag is cleared before the call, so that the script may start a ChangeElement, which
        // is refused while it is set.
        CallOnce(mCallbacks.mUseBackSucCallBack);
    }
}

void ModelData::DoSucCallBack() {
    // Teardown clears the flag, so a call that comes after it does nothing.
    if (mFlags.mCreateSucced) CallOnce(mCallbacks.mSucCallBack);
}

// Sends the same request again through the same spawn, now with the dummy turned off. Unless a
// dummy is showing, nothing happens and the callback is dropped.
void ModelData::UseBackNormalRes(LuaFunction callBack) {
    if (!mObjectSpawn || !mObjectSpawn->IsUsingDummy()) return;
    mCallbacks.mUseBackSucCallBack = std::move(callBack);
    mObjectSpawn->SetUsingDummy(false);
    GenerateByTemplateFactory();
}

// Parts can be exchanged only on a real object that is complete, and not while another change is
// under way. Each refusal is logged, and ChangeElement then drops its callback uncalled. Passing
// also guarantees that vpi is not null.
bool ModelData::MayChangeElement(const VisualPropertyInfo* vpi) const {
    const bool isDummy = mObjectSpawn && mObjectSpawn->IsUsingDummy();
    if (!mFlags.mCompleteCreateRealObject || isDummy || mFlags.mUseDummyResInit) {
        BLog::LogWarning(
            "Model resources not load complete yet, can't start changeElement!!!, scenekey={0}, mCreateSucced = {1}, "
            "IsUsingDummy= {2}, mUseDummyResInit={3}",
            mSceneKey, mFlags.mCreateSucced, isDummy, mFlags.mUseDummyResInit);
    } else if (mFlags.mIsChangePending) {
        BLog::LogWarning(
            "The previous changeElement not finish yet, can't start another changeElement!!!, scenekey={0}", mSceneKey);
    } else if (!vpi || !vpi->CheckIsValidChangeElementVPI()) {
        BLog::LogWarningOrError("ChangeElement failed:invalid VisualPropertyInfo, scenekey={0}, templateKey = {1}",
                                mSceneKey, mTemplateKey);
    } else {
        return true;
    }
    return false;
}

void ModelData::ChangeElement(const VisualPropertyInfo* vpi, LuaFunction callBack) {
    if (!MayChangeElement(vpi)) return;
    // Equal keys mean the same parts, so the callback runs at once and the object stays as it is.
    if (vpi->GetMultiSkinTemplateKey() == mVisualInfo->GetMultiSkinTemplateKey()) {
        callBack();
        return BLog::LogWarning("ChangeElement with the same vpi info with old model, no need to do ChangeElement.");
    }

    // Only a model of several parts can take others; any other would wait for ever.
    if (!dynamic_cast<const MultiSkinObjectSpawn*>(mObjectSpawn.get())) {
        return LogChangeElementFailure("the model is not made of parts");
    }

    // The spawn may answer before ChangeElement returns, and the script called then may destroy
    // the model. The handle shows whether it did, and the second reference keeps the spawn alive
    // until the call is over.
    const Handle<ModelData> self = this;
    const std::shared_ptr<ObjectSpawn> spawn = mObjectSpawn;
    try {
        // Set before the spawn is asked; set afterwards, it would stay on for good if the answer
        // came inside the call.
        mFlags.mIsChangePending = true;
        mCallbacks.mChangeElementCallBack = std::move(callBack);
        spawn->RegisterPartCompleteEvent([this] { OnChangeElementComplete(); }, [this] { OnChangeElementFailed(); });
        spawn->ChangeElement(*vpi);
    } catch (const std::exception& failure) {
        LogChangeElementFailure(failure.what());
        if (self) OnChangeElementFailed();
    }
}

void ModelData::LogChangeElementFailure(std::string_view error) const {
    BLog::LogWarning("Error: ModelData ChangeElement failed: error = {0}, info={1}", error, GetVisualInfo());
}

void ModelData::OnChangeElementComplete() {
    mFlags.mIsChangePending = false;
    // Bars the object from the pool, because its parts no longer match mTemplateKey, which still
    // describes the first build.
    mFlags.mHaveChangedFashion = true;
    if (SetInstanceObject(true)) {
        // The next ChangeElement compares against the new parts.
        mVisualInfo = mObjectSpawn->GetVisualInfo();
        // A rider leans and faces with its mount, which is as it was.
        if (!mBindToMount) {
            SetRotate(kRight, AdjustAngleFor2D, Space::World);
            RefreshDir();
        }
        OpenOutLinePass(mFlags.mOpenOutline);
    }
    // Comes last, since the script may destroy the model. The pending flag is down by now, so it
    // may also start the next change.
    CallOnce(mCallbacks.mChangeElementCallBack);
}

// The script is not told of the failure; its callback is dropped so that a later change cannot run
// it.
void ModelData::OnChangeElementFailed() {
    mFlags.mIsChangePending = false;
    mCallbacks.mChangeElementCallBack = nullptr;
}

void ModelData::Update() {
    if (!mFlags.mCreateSucced) return;
    UpdateAttachedFX();
    UpdateDir();
    // Comes last because scripts run inside and may destroy the model.
    mAnimationManager.Update();
}

void ModelData::Destroy(std::optional<bool> cacheInstance) {
    // Ends a second call, including one that is made from inside the teardown.
    if (mFlags.mIsTakenApart) return;
    TakeApart(cacheInstance.value_or(true));
    LuaScriptMgr::ReleaseLuaObj(this);
    // TakeApart leaves the registry and the id in place for this step; Reset clears them.
    if (mRegistry) mRegistry->RemoveModelData(mId);
}

// The record may stay registered until the registry's walk ends, so all that could still act is ended here.
void ModelData::TakeApart(bool cacheInstance) {
    // Set first, so that a Destroy reached from the steps below returns at once.
    mFlags.mIsTakenApart = true;
    RemoveAllAttachedFX();
    DropCarriedModels();
    LeaveCarrier();
    ReleaseCircleShadow();
    StopLookComponents();
    // Has to come before the object is given up, since it sets the animator's speed back to 1.
    mAnimationManager.Reset();
    // Needs the spawn to reset a pooled object, so the spawn is destroyed only afterwards.
    RemoveGameObject(cacheInstance);
    if (mObjectSpawn) std::exchange(mObjectSpawn, nullptr)->Destroy();
    mCallbacks = {};
    // All flags but this one go down, which also stops Update and DoSucCallBack.
    mFlags = {.mIsTakenApart = true};
}

void ModelData::RemoveGameObject(bool cacheInstance) {
    const Handle<GameObject> object = mInstance.InstanceObject();
    if (mRegistry) mRegistry->UnLinkGameObject2Model(object);

    // Only a valid, unchanged object goes back to the pool under its template key. Its materials,
    // layers and spawn state are restored first, because another model may take it from there.
    if (cacheInstance && IsInstanceObjValid() && mFlags.mCanCacheInstance && !mFlags.mHaveChangedFashion) {
        RestoreRawMats();
        SetOriginMat();
        PreviewLayers::Restore(*object);
        mObjectSpawn->ResetObject();
        TemplateFactoryManager::GetInstance().AddInstaceToPool(mTemplateKey, object);
        Transform& transform = object->GetTransform();
        // Keeps the position, but undoes the turn and the scale that this model applied.
        transform.SetLocalPose(transform.GetLocalPosition(), {}, mOriginScale);
    } else if (object) {
        // Hides the object at once, whenever the destruction itself takes place.
        object->SetActive(false);
        // Qualified, because the plain name would mean the member function here.
        ferro::Destroy(object);
    }
    mInstance.UnCast();
    mSkin = nullptr;
}

void ModelData::Reset() {
    // A record that was not destroyed beforehand gives up its object without pooling it. The mark
    // of the teardown stays until SetInitData replaces the flags.
    if (!mFlags.mIsTakenApart) TakeApart(false);
    mRegistry = nullptr;
    mId = -1;
    mVisualInfo = nullptr;
    mTemplateKey.clear();
    mBornAnimName.clear();
    mPosition = {};
    mDynScale = 1;
    mOriginScale = Vector3(1);
    mTurn = {};
    mRawMats = mCurrentMats = mOriginalMats = std::nullopt;
    mMatPropertyBlock.Clear();
    mOldParent = nullptr;
}

std::string ModelData::GetVisualInfo() const {
    return mVisualInfo ? mVisualInfo->GetInfo() : "VisualInfo is Null";
}

bool ModelData::IsSkinRenderValid() const {
    return IsInstanceObjValid() && mSkin;
}

Handle<Renderer> ModelData::GetSingleRender() {
    return IsInstanceObjValid() ? FindSingleRender() : nullptr;
}

Handle<Transform> ModelData::GetBoneByName(std::string_view name) {
    return IsInstanceObjValid() ? mInstance.GetBoneByName(name) : nullptr;
}

Handle<GameObject> ModelData::GetRawGameObjectCopy(bool& isRealRaw) const {
    // Gives the caller a defined answer when there is no spawn to set it.
    isRealRaw = false;
    return mObjectSpawn ? mObjectSpawn->GetRawGameObjectCopy(isRealRaw) : nullptr;
}

}  // namespace ferro
