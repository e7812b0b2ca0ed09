#pragma once

#include <map>

#include "models/ModelData.h"
#include "models/spawn/AsyncTextureBook.h"

namespace ferro {

/// Makes the models, finds them by id or by what a pick hits, and runs their work of each frame. Main thread only.
class ModelDataManager : public AsyncTextureBook {
public:
    /// The scene key that stands for no model.
    static constexpr int kNoSceneKey = -100100000;
    /// The id handed out last. All registries count together, since templates know their models by id alone.
    static inline int mIdCount = 0;

    ModelDataManager(const ModelDataManager&) = delete;

    /// The shared registry, in `Immortal<std::unique_ptr<ModelDataManager>>()`. Where that is emptied, the next use
    /// makes an empty one.
    static ModelDataManager& GetInstance();
    /// Another, empty registry, which nothing ticks and which is never destroyed.
    static ModelDataManager& Create();
    /// Takes apart every model, without pooling their objects, and destroys its pooled objects.
    ~ModelDataManager();

    /// Starts to build a model; none without a description. `sucCallBack` comes in a late tick, never inside this call.
    /// With `useDummyRes` the model shows a dummy until ModelData::UseBackNormalRes. `dummyResSucCallBack` tells that a
    /// dummy stands in while bundles are downloaded.
    Handle<ModelData> CreateModelData(int sceneKey, EntityType eType, LuaFunction sucCallBack,
                                      std::shared_ptr<VisualPropertyInfo> vpi, std::optional<bool> useDummyRes = {},
                                      std::optional<LuaFunction> dummyResSucCallBack = {});
    /// Models that are created or removed inside OnUpdate come and go at its end.
    Handle<ModelData> GetModelData(int id) const;
    int GetModelDataCount() const { return static_cast<int>(mModelMap.size()); }
    /// True when the model has gone inside this call.
    bool RemoveModelData(int id);
    /// From 1 to the largest integer, and then from 1 again.
    static int GetNextId();

    /// Has the model's success callback called in the next late tick.
    void AddDelayCallBackModel(int id) { mDelayCallBackModel.push_back(id); }

    /// The first link of an object stays.
    void LinkGameObject2Model(Handle<GameObject> object, int id) { mObject2Model.emplace(object, id); }
    void UnLinkGameObject2Model(Handle<GameObject> object) { mObject2Model.erase(object); }
    /// Only a model's root object leads to it.
    bool GetSceneKeyByObject(Handle<GameObject> object, int& sceneKey) const;
    /// The scene keys of the models under that pixel of the main camera, except those on one of `layers`.
    std::vector<int> GetHitEntitysByScreenPos(Vector3 pos, const std::vector<int>& layers) const;

    /// Scripts run inside these two.
    void OnUpdate();
    void OnLateUpdate();

    /// Reads the scripts' "SkinQualityConfig".
    void ReadModelDataSkinQuality();
    /// Bones per vertex; 1 for a kind without an entry.
    int GetSkinQuality(EntityType type) const;

private:
    ModelDataManager();

    void StoreDefaultSkinQuality();

    std::map<int, Handle<ModelData>> mModelMap;
    std::vector<int> mDelayCallBackModel;
    std::unordered_map<Handle<GameObject>, int> mObject2Model;
    ObjectPool<ModelData> mModelDataPool;
    TextMap<int> mSkinQualityConfig;
    std::vector<std::pair<int, Handle<ModelData>>> mDelayAddModelDataIDList;
    std::vector<int> mDelayRemoveModelDataIDList;
    bool isUpdate = false;
};

}  // namespace ferro
