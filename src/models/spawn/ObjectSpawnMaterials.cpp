// A model's material comes without its textures: a table beside it names their bundles, which load in a second batch.
#include <filesystem>

#include "core/JsonHelper.h"
#include "models/spawn/AsyncTextureBook.h"
#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"

namespace ferro {
namespace {

using TextureRecord = ModelResourceManager::TextureRecord;

/// Keeps a model visible whose material is damaged.
constexpr std::string_view kFallbackShader = "Engine/Opaque";

// Works on the file name alone: for the marker "_mat", "x/hero_mat.ab" gives the stem "hero_mat"
// and then "hero".
std::string StemWithout(std::string_view path, std::string_view marker) {
    return ReplaceAll(std::filesystem::path(path).stem().string(), marker, "");
}

// The result is at once the asset's name in its bundle, its key in the texture cache and the
// second half of the waiting key, so a path has to be turned into a name here and nowhere else.
// "x/skin_png.ab" and "x/skin_tga.ab" both give "skin".
std::string TextureNameOf(std::string_view texturePath) {
    return StemWithout(StemWithout(texturePath, "_png"), "_tga");
}

TextureRecord ParseTextures(const TextAsset& parameterInfo) {
    const Json table = JsonHelper::ToObject(parameterInfo.GetText());
    TextureRecord record;
    for (const auto& [property, path] : table.AsObject()) record.emplace_back(property, path.AsString(""));
    return record;
}

/// Also records its textures in the cache.
Ref<Material> LoadMaterialFromBundle(const WWWLoader& mainAssetLoader, const std::string& matPath) {
    // One name serves two assets of the bundle: "x/hero_mat.ab" holds the material "hero" and, if
    // it has textures to load, the table "hero_info".
    const std::string name = StemWithout(matPath, "_mat");
    const Ref<Material> material = mainAssetLoader.Load<Material>(name);
    if (!material) {
        BLog::LogWarning("Model materil is null ! matPath = {0}, matName = {1}", matPath, name);
        return {};
    }
    try {
        if (const Ref<TextAsset> info = mainAssetLoader.Load<TextAsset>(name + "_info")) {
            // Stored under matPath and not under the name, since LoadMaterialAsset and
            // CheckMaterialTextureHasInit look it up that way. The table is parsed before the
            // call, so a damaged one throws with nothing recorded.
            ModelResourceManager::GetInstance().AddMaterialTextureProperty(matPath, ParseTextures(*info));
        }
        return material;
    } catch (const DataError& failure) {
        BLog::LogError("The texture table of the material {0} is damaged: {1}", matPath, failure.what());
        return MakeAsset<Material>(Shader::Find(kFallbackShader));
    }
}

// A true result means that the texture is already on the material and counted, so the caller has
// nothing left to do. A texture that is not cached arrives here as null and gives false.
bool TrySetCachedTexture(const Ref<Material>& material, const std::string& textureName, const std::string& property) {
    const Ref<Texture2D> cached = ModelResourceManager::GetInstance().TryGetCacheTexture2D(textureName);
    return ObjectSpawn::TrySetModelMaterialTexture(property, textureName, cached, material);
}

}  // namespace

bool ObjectSpawn::TrySetModelMaterialTexture(const std::string& propertyName, const std::string& textureName,
                                             const Ref<Texture2D>& texture, const Ref<Material>& material) {
    if (!texture || !material || !material->HasProperty(propertyName)) return false;
    material->SetTexture(propertyName, texture);
    // Counted once for each property that is set, so a texture used by two properties of a
    // material holds two references. The checks above return first and leave the count as it was.
    ModelResourceManager::GetInstance().AddResRefCount({ResCacheType::TextureType, textureName});
    return true;
}

Ref<Material> ObjectSpawn::LoadMaterialAsset(const WWWLoader& mainAssetLoader, const std::string& matPath) {
    ModelResourceManager& cache = ModelResourceManager::GetInstance();
    if (const Ref<Material> cached = cache.TryGetCacheMaterial(matPath)) {
        // A cached material may still lack textures, because it is cached before they arrive. This
        // spawner then joins the wait for them or asks for them itself.
        CheckMaterialTextureHasInit(matPath, cached);
        return cached;
    }
    const Ref<Material> material = LoadMaterialFromBundle(mainAssetLoader, matPath);
    // Must precede the texture load: MatTexturesLoadingComplete fills a material only if the cache
    // still returns that same one for matPath.
    cache.SetResCache(material, ResCacheType::MaterialType, matPath, mEntityType);
    if (const TextureRecord* textures = cache.GetMaterialTextureProperty(matPath); textures && material) {
        LoadAllTextureByConfig(matPath, material, *textures);
    }
    return material;
}

// Sorts the material's missing textures into two groups. Of three properties, one that is filled
// is skipped, one whose texture is being loaded adds this spawner to those waiting, and one that
// nobody has asked for goes into a new batch.
void ObjectSpawn::CheckMaterialTextureHasInit(const std::string& matPath, const Ref<Material>& material) {
    const TextureRecord* textures = ModelResourceManager::GetInstance().GetMaterialTextureProperty(matPath);
    if (!textures) return;

    TextureRecord unrequested;
    for (const auto& [property, path] : *textures) {
        if (path.empty() || !material->HasProperty(property) || material->GetTexture(property)) continue;
        // Has to be built just as in LoadAllTextureByConfig, material name first. With another key
        // a running load would not be recognised, and the texture would be requested twice.
        const std::string keyName = material->GetName() + TextureNameOf(path);
        if (AsyncTextureBook::IsOnItsWay(keyName)) {
            AsyncTextureBook::AddAsyncTexture(keyName, *this);
        } else {
            unrequested.emplace_back(property, path);
        }
    }
    LoadAllTextureByConfig(matPath, material, unrequested);
}

void ObjectSpawn::LoadAllTextureByConfig(const std::string& matPath, const Ref<Material>& material,
                                         const TextureRecord& textures) {
    std::vector<TextureRequest> requests;
    std::vector<std::string> paths;
    for (const auto& [property, path] : textures) {
        const std::string name = TextureNameOf(path);
        // The last test acts as well as asks: a cached texture is put on the material right here,
        // and only what remains is requested.
        if (property.empty() || path.empty() || TrySetCachedTexture(material, name, property)) continue;
        // Requests and paths grow together, after all the skipping, because the completion pairs
        // requests[i] with the batch's loader i.
        requests.push_back({property, name, material->GetName() + name});
        paths.push_back(GetResPath(path));
        // Entered before the batch is opened, so the book knows the key by the time the completion
        // reports on it.
        AsyncTextureBook::AddAsyncTexture(requests.back().keyName, *this);
    }
    if (requests.empty()) return;
    // Others wait for these textures too, so this batch is seen through whatever becomes of the load.
    OpenBatch("MatTexturesBatch", paths, mRapidCreate, [=, self = shared_from_this()](Handle<WWWLoaderBatch> batch) {
        // The completion works on copies: the parameters refer to the caller's objects, and the
        // request list is a local that is gone by then. The shared pointer keeps this spawner
        // alive until the batch has been dealt with.
        self->MatTexturesLoadingComplete(batch, matPath, material, requests);
    });
}

void ObjectSpawn::MatTexturesLoadingComplete(Handle<WWWLoaderBatch> batch, const std::string& matPath,
                                             const Ref<Material>& material,
                                             const std::vector<TextureRequest>& requests) const {
    if (!WWWLoaderBatch::CheckBatchValid(batch)) {
        // Each key entered in the book is reported exactly once per request, here as failed or at
        // the end as back, so that those waiting hear of it either way.
        for (const TextureRequest& request : requests) AsyncTextureBook::AsyncTextureFailed(request.keyName);
        return;
    }
    // A material that has expired during a long download would never give its references back.
    if (material && ModelResourceManager::GetInstance().TryGetCacheMaterial(matPath) == material) {
        for (size_t i = 0; i < requests.size(); ++i) {
            // The cache is asked again because another batch may have brought the texture
            // meanwhile. It also helps within a batch: if two properties name one texture, the
            // first request decodes and caches it and the second finds it there.
            if (TrySetCachedTexture(material, requests[i].textureName, requests[i].propertyName)) continue;
            DecodeTextureFromBundleDirectly(*batch->dependentLoaderQueue()[i], material, requests[i]);
        }
    }
    WWWLoaderBatch::Release(batch);
    // Reported last, when the textures that could be set are on the material. The report also
    // comes if the material had expired, so it tells that the request is over and not that a
    // texture is present.
    for (const TextureRequest& request : requests) AsyncTextureBook::AsyncTextureBack(request.keyName);
}

void ObjectSpawn::DecodeTextureFromBundleDirectly(const WWWLoader& mainAssetLoader, const Ref<Material>& material,
                                                  const TextureRequest& request) const {
    const Ref<Texture2D> texture = mainAssetLoader.Load<Texture2D>(request.textureName);
    if (!texture) {
        return BLog::LogWarning("DecodeTextureFromBundleDirectly failed! matName = {0}, texName={1} ",
                                material->GetName(), request.textureName);
    }
    texture->SetName(request.textureName);
    // The cache entry must exist before the texture is set, because setting it adds a reference to
    // that entry.
    ModelResourceManager::GetInstance().SetResCache(texture, ResCacheType::TextureType, request.textureName,
                                                    mEntityType);
    TrySetModelMaterialTexture(request.propertyName, request.textureName, texture, material);
}

}  // namespace ferro
