#include "assets/model_cache/ModelResourceManager.h"

#include "assets/model_cache/ModelHierarchyManager.h"
#include "core/CommonConst.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

using ResCacheType = ModelResourceManager::ResCacheType;
using ResValue = ModelResourceManager::ResValue;

constexpr int kPoolMinimum = 20;
constexpr int kPoolShrinkPoint = 200;
constexpr float kCheckIntervalTime = 5;
/// Outweighs every extra time, which leaves the least cache time.
constexpr float kLowMemoryCacheTime = -1000;

Handle<ModelResourceManager> gInstance;

float GetExtraCacheTimeByType(EntityType entityType, ResCacheType type) {
    // A texture becomes idle only after its materials have sat out their own time.
    if (type == ResCacheType::TextureType) return -CommonConst::ModelResCacheTime;
    switch (entityType) {
        case EntityType::MainRole: return CommonConst::MainRoleResExtraCacheTime;
        case EntityType::OtherRole: return CommonConst::PlayerResExtraCacheTime;
        case EntityType::Pet: return CommonConst::PetResExtraCacheTime;
        case EntityType::Mount: return CommonConst::MountResExtraCacheTime;
        case EntityType::Wing: return CommonConst::WingResExtraCacheTime;
        default: return 0;
    }
}

template <class T>
void AddShared(TextMap<Ref<T>>& map, std::string_view name, const Ref<T>& asset) {
    if (!asset) return;
    if (Ref<T>& kept = map[std::string(name)]; !kept) kept = asset;
}

template <class T>
Ref<T> FindShared(const TextMap<Ref<T>>& map, std::string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

FERRO_DESCRIBE(ModelResourceManager) {}

ModelResourceManager::ModelResourceManager() {
    mPool.Initialize(kPoolMinimum, kPoolShrinkPoint);
}

ModelResourceManager::~ModelResourceManager() = default;

ModelResourceManager& ModelResourceManager::GetInstance() {
    if (!gInstance) {
        const Handle<GameObject> holder = GameObject::Create("ModelResourceManager");
        holder->KeepAcrossScenes();
        gInstance = holder->AddComponent<ModelResourceManager>();
    }
    return *gInstance;
}

Handle<ResValue> ModelResourceManager::CreateValue(ResKey key, EntityType entityType) {
    const Handle<ResValue> value = mPool.RentObject();
    value->lastUseTime = Time::GetRealTime();
    value->extraCacheTime = GetExtraCacheTimeByType(entityType, key.resType);
    return mResMap[std::move(key)] = value;
}

void ModelResourceManager::SetResCache(const Ref<Asset>& asset, ResCacheType type, std::string_view name,
                                       EntityType entityType) {
    if (!asset || name.empty() || GetResCache(type, name)) return;
    const Handle<ResValue> value = CreateValue({type, std::string(name)}, entityType);
    const Ref<Template> skeleton = type == ResCacheType::GameObjectType ? Cast<Template>(asset) : nullptr;
    if (!skeleton) {
        value->obj = asset;
        return;
    }
    value->boneTemplate = skeleton->Instantiate();
    value->boneTemplate->SetName(std::string(name));
    ModelHierarchyManager::GetInstance().AddToBoneTemplateRoot(value->boneTemplate);
}

Handle<ResValue> ModelResourceManager::SetResCache(Assets assets, ResCacheType type, std::string_view name,
                                                   EntityType entityType) {
    if (const Handle<ResValue> present = GetResCache(type, name)) return present;
    const Handle<ResValue> value = CreateValue({type, std::string(name)}, entityType);
    value->objs = std::move(assets);
    return value;
}

Handle<ResValue> ModelResourceManager::GetResCache(ResCacheType type, std::string_view name) const {
    const auto found = mResMap.find({type, std::string(name)});
    return found == mResMap.end() ? nullptr : found->second;
}

bool ModelResourceManager::AddResRefCount(const ResKey& key) {
    const Handle<ResValue> value = GetResCache(key.resType, key.resName);
    if (value) ++value->refCount;
    return bool(value);
}

void ModelResourceManager::SubResRefCount(const ResKey& key) {
    const Handle<ResValue> value = GetResCache(key.resType, key.resName);
    if (!value || --value->refCount > 0) return;
    value->refCount = 0;
    value->lastUseTime = Time::GetRealTime();
}

Ref<Asset> ModelResourceManager::FindAsset(ResCacheType type, std::string_view name) const {
    const Handle<ResValue> value = GetResCache(type, name);
    return value ? value->obj : nullptr;
}

Ref<Texture2D> ModelResourceManager::TryGetCacheTexture2D(std::string_view name) const {
    return Cast<Texture2D>(FindAsset(ResCacheType::TextureType, name));
}

Ref<Material> ModelResourceManager::TryGetCacheMaterial(std::string_view name) const {
    return Cast<Material>(FindAsset(ResCacheType::MaterialType, name));
}

Ref<Asset> ModelResourceManager::TryGetCacheMesh(std::string_view name) const {
    return FindAsset(ResCacheType::ObjectType, name);
}

Handle<GameObject> ModelResourceManager::TryGetCacheBone(std::string_view name) const {
    const Handle<ResValue> value = GetResCache(ResCacheType::GameObjectType, name);
    if (!value || !value->boneTemplate) return {};
    const Handle<GameObject> copy = Instantiate(*value->boneTemplate);
    copy->SetActive(true);
    return copy;
}

Handle<ResValue> ModelResourceManager::TryGetCacheAnim(std::string_view name) const {
    const Handle<ResValue> value = GetResCache(ResCacheType::AnimationType, name);
    return value && value->preLoadAnimCompleted ? value : nullptr;
}

void ModelResourceManager::AddCommTexture2D(std::string_view name, const Ref<Texture2D>& texture) {
    AddShared(mCommTextureMap, name, texture);
}

void ModelResourceManager::AddCommCubeMap(std::string_view name, const Ref<Texture>& cubeMap) {
    AddShared(mCommCubemapMap, name, cubeMap);
}

void ModelResourceManager::AddCommMaterial(std::string_view name, const Ref<Material>& material) {
    AddShared(mCommMaterialMap, name, material);
}

Ref<Texture2D> ModelResourceManager::GetCommTexture2D(std::string_view name) const {
    return FindShared(mCommTextureMap, name);
}

Ref<Texture> ModelResourceManager::GetCommCubeMap(std::string_view name) const {
    return FindShared(mCommCubemapMap, name);
}

Ref<Material> ModelResourceManager::GetCommMaterial(std::string_view name) const {
    return FindShared(mCommMaterialMap, name);
}

void ModelResourceManager::AddMaterialTextureProperty(std::string_view materialName, TextureRecord record) {
    if (materialName.empty()) return;
    if (GetMaterialTextureProperty(materialName)) {
        std::string info;
        for (const auto& [property, texture] : record) info += fmt::format("[{}, {}]", property, texture);
        return BLog::LogWarning("A material with the same name already in the dictionary. matName = {0}, info = {1}",
                                materialName, info);
    }
    mMaterialTexturePropertyInfo.emplace(materialName, std::move(record));
}

const ModelResourceManager::TextureRecord* ModelResourceManager::GetMaterialTextureProperty(
    std::string_view materialName) const {
    const auto found = mMaterialTexturePropertyInfo.find(materialName);
    return found == mMaterialTexturePropertyInfo.end() ? nullptr : &found->second;
}

void ModelResourceManager::SubCacheTimeAfterChangeScene() {
    for (const auto& [key, value] : mResMap) {
        if (value->refCount < 1) value->lastUseTime -= CommonConst::ModelResSubTimeAfterChangeScene;
    }
}

void ModelResourceManager::ImmediateReleaseAllUnUsedCache() {
    ReleaseExpired(kLowMemoryCacheTime);
}

void ModelResourceManager::OnFrame() {
    mCurDeltaTime += Time::GetDeltaTime();
    if (mImmediateCheck || mCurDeltaTime >= kCheckIntervalTime) ReleaseExpired(CommonConst::ModelResCacheTime);
}

void ModelResourceManager::ReleaseExpired(float baseCacheTime) {
    mCurDeltaTime = 0;
    mImmediateCheck = false;
    const float now = Time::GetRealTime();
    for (auto entry = mResMap.begin(); entry != mResMap.end() && !mImmediateCheck;) {
        const ResValue& value = *entry->second;
        const float cacheTime = std::max(baseCacheTime + value.extraCacheTime, CommonConst::ModelLeastResCacheTime);
        if (value.refCount > 0 || now - value.lastUseTime < cacheTime) {
            ++entry;
            continue;
        }
        if (const Ref<Material> material = Cast<Material>(value.obj))
            ReleaseTexturesOf(entry->first.resName, *material);
        mPool.GiveBackObject(value.GetHashCode());
        entry = mResMap.erase(entry);
        // The next one goes in the next frame, unless caching is off.
        mImmediateCheck = baseCacheTime > 0;
    }
}

void ModelResourceManager::ReleaseTexturesOf(const std::string& materialName, const Material& material) {
    const auto record = mMaterialTexturePropertyInfo.extract(materialName);
    if (!record) return BLog::LogError("{0} not Sub texture Ref Count ", material.GetName());
    for (const auto& [property, path] : record.mapped()) {
        if (const Ref<Texture2D> texture = Cast<Texture2D>(material.GetTexture(property))) {
            SubResRefCount({ResCacheType::TextureType, texture->GetName()});
        }
    }
}

}  // namespace ferro
