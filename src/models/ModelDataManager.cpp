/*
 * Keeps the models by id, from renting their records to giving them back, and drives them each
 * frame. OnUpdate walks the map, and while it does, isUpdate makes CreateModelData and
 * RemoveModelData queue their changes, which are applied after the walk. OnLateUpdate then makes
 * the success callbacks that were queued by id. The registry also finds the models under a screen
 * point and holds the skin quality for each entity type.
 */
#include "models/ModelDataManager.h"

#include "core/LuaScriptMgr.h"
#include "models/VisualPropertyInfo.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"

namespace ferro {
namespace {

constexpr int kMinimumRecords = 5;
constexpr int kShrinkPoint = 50;

constexpr std::pair<EntityType, int> kDefaultSkinQuality[] = {
    {EntityType::MainRole, 2}, {EntityType::OtherRole, 1}, {EntityType::NPC, 1},
    {EntityType::Monster, 1},  {EntityType::Mount, 1},
};

// Throws for a value that cannot be used, and ReadModelDataSkinQuality catches it. A text such as
// "abc" is refused, while "0" passes as a true zero. The number is rounded and must fit 16 bits,
// so 40000 is refused.
int ToSkinQuality(const LuaValue& value) {
    const double number = value.ToNumber();
    // A text that is no number reads as 0 too.
    if (value.GetType() != LUA_TNUMBER && number == 0 && value.ToString() != "0")
        throw std::invalid_argument("a value is not a number");
    const int quality = RoundToInt(number);
    if (!std::in_range<int16_t>(quality)) throw std::invalid_argument("a value is out of range");
    return quality;
}

using Shared = Renewable<ModelDataManager, std::unique_ptr<ModelDataManager>>;

}  // namespace

ModelDataManager::ModelDataManager() {
    mModelDataPool.Initialize(kMinimumRecords, kShrinkPoint);
}

ModelDataManager& ModelDataManager::GetInstance() {
    return Shared::Get([] { return std::unique_ptr<ModelDataManager>(new ModelDataManager); });
}

ModelDataManager::~ModelDataManager() {
    // Destroying one model may destroy those it carries, so each is looked up again.
    std::vector<int> ids;
    for (const auto& entry : mModelMap) ids.push_back(entry.first);
    for (const int id : ids) {
        if (const Handle<ModelData> model = GetModelData(id)) model->Destroy(false);
    }
    // Models created during a walk may not have reached the map yet, so the loop above misses
    // them. The list is moved out first, so that nothing a model does while it is destroyed can
    // change what is being walked.
    for (const auto& entry : std::exchange(mDelayAddModelDataIDList, {})) {
        if (entry.second) entry.second->Destroy(false);
    }
    // Last, because the models destroyed above live in records of this pool.
    mModelDataPool.Dispose();
}

ModelDataManager& ModelDataManager::Create() {
    return *Immortal<std::vector<ModelDataManager*>>().emplace_back(new ModelDataManager);
}

// Starting again before the addition avoids an overflow: after 2147483647 comes 1.
int ModelDataManager::GetNextId() {
    if (mIdCount == std::numeric_limits<int>::max()) mIdCount = 0;
    return ++mIdCount;
}

Handle<ModelData> ModelDataManager::CreateModelData(int sceneKey, EntityType eType, LuaFunction sucCallBack,
                                                    std::shared_ptr<VisualPropertyInfo> vpi,
                                                    std::optional<bool> useDummyRes,
                                                    std::optional<LuaFunction> dummyResSucCallBack) {
    if (!vpi) return {};
    const int id = GetNextId();
    // Once the ids have started again from 1, a long-lived model may still hold the next one. The
    // new model is then refused, and the caller gets an empty handle.
    if (const Handle<ModelData> old = GetModelData(id)) {
        BLog::LogWarning(
            "A same id model already exist, please check it!!!, id={0},scenekey={1}, eType={2}, new:{3}, old:{4}", id,
            sceneKey, eType, vpi->GetInfo(), old->GetVisualInfo());
        return {};
    }

    const Handle<ModelData> model = mModelDataPool.RentObject();
    // Adding to the map would disturb the walk in OnUpdate. Until that walk ends, GetModelData
    // does not find the new model, though the caller already has its handle.
    if (isUpdate) {
        mDelayAddModelDataIDList.emplace_back(id, model);
    } else {
        mModelMap.emplace(id, model);
    }
    model->SetInitData(*this, id, sceneKey, eType, std::move(sucCallBack), std::move(vpi), useDummyRes.value_or(false),
                       dummyResSucCallBack.value_or(nullptr));
    return model;
}

Handle<ModelData> ModelDataManager::GetModelData(int id) const {
    const auto found = mModelMap.find(id);
    return found == mModelMap.end() ? nullptr : found->second;
}

// False means either that the removal was put off until the walk ends or that the id is unknown. A
// model whose removal was put off can still be found by id until then.
bool ModelDataManager::RemoveModelData(int id) {
    if (isUpdate) {
        mDelayRemoveModelDataIDList.push_back(id);
        return false;
    }
    const Handle<ModelData> model = GetModelData(id);
    if (!model) return false;
    mModelMap.erase(id);
    mModelDataPool.GiveBackObject(model->GetHashCode());
    return true;
}

// The link from the object may outlast its model, so the id is looked up as well. On failure
// `sceneKey` becomes kNoSceneKey.
bool ModelDataManager::GetSceneKeyByObject(Handle<GameObject> object, int& sceneKey) const {
    const auto link = object ? mObject2Model.find(object) : mObject2Model.end();
    const Handle<ModelData> model = link == mObject2Model.end() ? nullptr : GetModelData(link->second);
    sceneKey = model ? model->GetSceneKey() : kNoSceneKey;
    return bool(model);
}

std::vector<int> ModelDataManager::GetHitEntitysByScreenPos(Vector3 pos, const std::vector<int>& layers) const {
    std::vector<int> sceneKeys;
    const Handle<Camera> camera = Camera::GetMain();
    if (!camera) return sceneKeys;

    for (const RaycastHit& hit : Physics::RaycastAll(camera->ScreenPointToRay(pos))) {
        GameObject& object = hit.collider->GetGameObject();
        // `layers` lists what to leave out: with {5}, a hit on layer 5 is skipped and one on layer
        // 6 counts. Keys are not made unique, so a model hit through two colliders can appear
        // twice.
        if (std::ranges::find(layers, object.GetLayer()) != layers.end()) continue;
        if (int sceneKey; GetSceneKeyByObject(object, sceneKey)) sceneKeys.push_back(sceneKey);
    }
    return sceneKeys;
}

void ModelDataManager::OnUpdate() {
    isUpdate = true;
    for (const auto& entry : mModelMap) Guarded("a model's frame", [&] { entry.second->Update(); });
    // This must come before the queues are worked off. Otherwise RemoveModelData would put each id
    // back on the very list that the loop below is walking.
    isUpdate = false;

    // Additions go before removals, so that a model both created and removed during one walk is in
    // the map when its removal comes up. An id queued twice does no harm, since the second removal
    // finds nothing.
    mModelMap.insert(mDelayAddModelDataIDList.begin(), mDelayAddModelDataIDList.end());
    mDelayAddModelDataIDList.clear();
    for (const int id : mDelayRemoveModelDataIDList) RemoveModelData(id);
    mDelayRemoveModelDataIDList.clear();
}

void ModelDataManager::OnLateUpdate() {
    // Those that the callbacks queue wait for the next late tick.
    for (const int id : std::exchange(mDelayCallBackModel, {})) {
        // An earlier callback may have removed this model, so it is looked up only now and skipped
        // if gone.
        if (const Handle<ModelData> model = GetModelData(id)) model->DoSucCallBack();
    }
}

void ModelDataManager::ReadModelDataSkinQuality() {
    const LuaTable table = LuaScriptMgr::GetLuaTable("SkinQualityConfig", true);
    if (!table) return StoreDefaultSkinQuality();
    try {
        for (const auto& [kind, quality] : table.GetEntries()) {
            if (kind.GetType() != LUA_TSTRING) throw std::invalid_argument("a key is not a text");
            mSkinQualityConfig[kind.ToString()] = ToSkinQuality(quality);
        }
    } catch (const std::exception& failure) {
        // The first bad entry ends the reading. The defaults replace whatever was read for their
        // own kinds, while values already read for other kinds stay.
        StoreDefaultSkinQuality();
        BLog::LogWarning(" ReadModelDataSkinQuality error , {0} ", failure.what());
    }
}

void ModelDataManager::StoreDefaultSkinQuality() {
    for (const auto& [kind, quality] : kDefaultSkinQuality) mSkinQualityConfig[ToString(kind)] = quality;
}

int ModelDataManager::GetSkinQuality(EntityType type) const {
    const auto found = mSkinQualityConfig.find(ToString(type));
    // A kind without an entry gets 1. The defaults are not mixed into a table that reads well, so
    // a MainRole missing there gets 1 and not 2, unless an earlier read stored a value.
    return found == mSkinQualityConfig.end() ? 1 : found->second;
}

}  // namespace ferro
