/*
 * Gets an asset out of a bundle and hands it to a C++ callback, a material, an animator or a
 * script; PNG files skip the bundles and are decoded in place. Request does the loading: it
 * answers from WebResLoader, or else runs a scheduler batch with a single loader. LoadBundle and
 * WithBundle build on it and drop failed loads, while the template and material loaders with a C++
 * callback hear of failures too. Raw textures and materials are shared by name through
 * ModelResourceManager, which is asked before a bundle is.
 */
#include "assets/loaders/AsyncResLoader.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/BatchManager.h"
#include "assets/loaders/SyncResLoader.h"
#include "assets/model_cache/ModelResourceManager.h"
#include "assets/web/WebResLoader.h"
#include "core/Paths.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/render/Material.h"
#include "shell/util/BundleHelpers.h"

namespace ferro {
namespace {

using BundleCallback = AsyncResLoader::HandleLoadBundleComplete;

enum class OnFailure { Silence, CallWithNone };

// `onFailure` decides only about a batch that has failed. After a successful one the callback may
// still get none, if the bundle has been closed since, so receivers must test it.
void Request(std::string_view path, AssetPRI priority, OnFailure onFailure, BundleCallback callback) {
    if (WebResLoader::IsInitAssetBundle(path)) {
        if (callback) callback(WebResLoader::GetInitAssetBundle(path));
        return;
    }
    const auto onComplete = [onFailure, callback = std::move(callback)](Handle<WWWLoaderBatch> batch) {
        Ref<Bundle> bundle;
        // CheckBatchValid lowers the count itself when it returns false, so Release belongs to the
        // success branch alone. The loader can still be read after Release because the batch is
        // freed some frames later, and front() exists because a valid batch has loaders.
        if (WWWLoaderBatch::CheckBatchValid(batch)) {
            WWWLoaderBatch::Release(batch);
            bundle = batch->dependentLoaderQueue().front()->assetBundle();
        } else if (onFailure == OnFailure::Silence) {
            return;
        }
        if (callback) callback(bundle);
    };
    BatchManager& manager = BatchManager::instance();
    const Handle<WWWLoaderBatch> batch = manager.CreateBatchLoader(onComplete, {}, true);
    batch->SetBatchName(BLog::Format("AsyncResLoad {0}", path));
    manager.AddDependentLoaderToBatch(batch, path, priority);
    // Has to come last: the callback may run inside this call, so the name and the loader must be
    // set by then.
    batch->CmpInsertElementToBatch();
}

/// The common road: `use` gets a bundle that is open, and `warning` is logged with the name where there is none.
void WithBundle(std::string_view resName, std::string_view warning, std::function<void(const Ref<Bundle>&)> use) {
    // A failed batch is logged by CheckBatchValid and does not get here, so `warning` covers a
    // bundle that is none although its request went through. It is kept as a view and must outlive
    // the load, as string constants do; the name is copied.
    const auto onLoaded = [name = std::string(resName), warning, use = std::move(use)](const Ref<Bundle>& bundle) {
        bundle ? use(bundle) : BLog::LogWarningOrError(warning, name);
    };
    AsyncResLoader::LoadBundle(Paths::GetAssetPath(resName), onLoaded, AssetPRI::DownloadPRI_High);
}

// The cache goes by name alone: a texture first loaded as 64 by 64 comes back like that even when
// a later call asks for 128 by 128. Calls made before the first load ends miss the cache, and each
// decodes its own texture.
void LoadRawTexture(std::string_view resName, int width, int height, TextureFormat format,
                    std::function<void(const Ref<Texture2D>&)> use) {
    if (const Ref<Texture2D> shared = ModelResourceManager::GetInstance().GetCommTexture2D(resName)) return use(shared);

    const auto decode = [=, name = std::string(resName), use = std::move(use)](const Ref<Bundle>& bundle) {
        const Ref<TextAsset> pixels = Cast<TextAsset>(bundle->GetMainAsset());
        const Ref<Texture2D> texture = pixels ? MakeAsset<Texture2D>(width, height, format) : nullptr;
        // Without a TextAsset no texture is made either, so the first test also keeps `pixels`
        // from being used when it is none.
        if (!texture || !texture->LoadRawData(pixels->GetBytes())) {
            return BLog::LogWarningOrError("ASyncResLoader: LoadTextureFromBytes Failed 1. filePath = {0}", name);
        }
        texture->SetName(name);
        texture->MakeUnreadable();
        // The pixels can go only after LoadRawData has read them. The texture is cached before
        // `use` runs, so that a nested request for the name can find it.
        Resources::UnloadAsset(pixels);
        ModelResourceManager::GetInstance().AddCommTexture2D(name, texture);
        use(texture);
    };
    WithBundle(resName, "ASyncResLoader: LoadTextureFromBytes Failed 2. filePath = {0}", decode);
}

constexpr std::string_view kObjectFailure = "AsyncResLoader: LoadGameObjectFromBundle Failed. filePath = {0}";

}  // namespace

void AsyncResLoader::LoadBundle(std::string_view mainAssetUrl, HandleLoadBundleComplete loadCallBack,
                                AssetPRI priority) {
    Request(mainAssetUrl, priority, OnFailure::Silence, std::move(loadCallBack));
}

// An empty name calls back with none at once and logs nothing. A main asset that is no template
// also gives none without a warning here.
void AsyncResLoader::LoadGameObjectFromBundle(std::string_view resName, std::function<void(Ref<Template>)> action) {
    const auto onLoaded = [name = std::string(resName), action = std::move(action)](const Ref<Bundle>& bundle) {
        if (!bundle && !name.empty()) BLog::LogWarningOrError(kObjectFailure, name);
        if (action) action(bundle ? Cast<Template>(bundle->GetMainAsset()) : nullptr);
    };
    if (resName.empty()) return onLoaded({});
    Request(Paths::GetAssetPath(resName), AssetPRI::DownloadPRI_High, OnFailure::CallWithNone, onLoaded);
}

// Unlike a template, the material is shared: once it is cached, later calls get it inside the call
// and the bundle is not requested again.
void AsyncResLoader::LoadMatFromBundle(std::string_view resName, std::function<void(Ref<Material>)> action) {
    if (const Ref<Material> shared = ModelResourceManager::GetInstance().GetCommMaterial(resName)) {
        if (action) action(shared);
        return;
    }
    const auto onLoaded = [name = std::string(resName), action = std::move(action)](const Ref<Bundle>& bundle) {
        Ref<Material> material;
        if (bundle) {
            material = Cast<Material>(bundle->GetMainAsset());
            BundleHelpers::DelayToUnload(bundle);
            ModelResourceManager::GetInstance().AddCommMaterial(name, material);
        } else if (!name.empty()) {
            BLog::LogWarningOrError("AsyncResLoader: LoadMatFromBundle Failed. filePath = {0}", name);
        }
        if (action) action(material);
    };
    if (resName.empty()) return onLoaded({});
    Request(Paths::GetAssetPath(resName), AssetPRI::DownloadPRI_High, OnFailure::CallWithNone, onLoaded);
}

void AsyncResLoader::LoadTextureFromBytes(std::string_view resName, int width, int height, TextureFormat format,
                                          std::string_view texName, Ref<Material> mat) {
    LoadRawTexture(resName, width, height, format,
                   [property = std::string(texName), mat](const Ref<Texture2D>& texture) {
                       // The captured reference holds the material during the load. Without a
                       // material or property name the texture is still loaded and cached, just
                       // not set.
                       if (mat && !property.empty()) mat->SetTexture(property, texture);
                   });
}

void AsyncResLoader::LoadAnimationClipFromBundleAction(std::string_view clipName, std::string_view resFile,
                                                       std::function<void(Ref<AnimationClip>)> callBack) {
    // Goes to LoadBundle directly, because this warning has two fields and WithBundle fills in
    // only one.
    const auto onLoaded = [clip = std::string(clipName), file = std::string(resFile),
                           callBack = std::move(callBack)](const Ref<Bundle>& bundle) {
        if (!bundle) {
            BLog::LogWarningOrError(
                "ASyncResLoader action: LoadAnimationClipFromBundle Failed. clipName = {0} filePath = {1}", clip, file);
        } else if (callBack) {
            callBack(FerroInterfaceAdapter::Load<AnimationClip>(bundle, clip));
        }
    };
    LoadBundle(Paths::GetAssetPath(resFile), onLoaded, AssetPRI::DownloadPRI_Necessary);
}

void AsyncResLoader::LoadGameObjectFromBundle(std::string_view resName, LuaFunction luaFunction) {
    if (resName.empty()) return;
    WithBundle(resName, kObjectFailure, [luaFunction](const Ref<Bundle>& bundle) {
        // The script gets a pointer into the template, which this function holds only until the
        // callback returns, so the root has to be copied inside that call.
        const Ref<Template> original = Cast<Template>(bundle->GetMainAsset());
        luaFunction(original ? &original->GetRoot() : nullptr);
    });
}

void AsyncResLoader::LoadTextureFromBundle(std::string_view resName, LuaFunction luaFunction) {
    WithBundle(resName, "ASyncResLoader: LoadTextureFromBundle Failed. filePath = {0}",
               [luaFunction](const Ref<Bundle>& bundle) { luaFunction(Cast<Texture>(bundle->GetMainAsset())); });
}

void AsyncResLoader::LoadTextureFromBytes(std::string_view resName, int width, int height, TextureFormat format,
                                          LuaFunction luaFunction) {
    LoadRawTexture(resName, width, height, format,
                   [luaFunction](const Ref<Texture2D>& texture) { luaFunction(texture); });
}

void AsyncResLoader::LoadAnimatorFromBundle(Handle<Animator> animator, std::string_view resFile) {
    WithBundle(resFile, "ASyncResLoader: LoadAnimatorFromBundle Failed. filePath = {0}",
               [animator](const Ref<Bundle>& bundle) {
                   for (const Ref<Asset>& asset : FerroInterfaceAdapter::LoadAll(bundle)) {
                       const Ref<AnimatorController> controller = Cast<AnimatorController>(asset);
                       // Each controller replaces the one before, so of two in the bundle the
                       // second stays. The animator is tested after the load, since it may have
                       // been destroyed meanwhile.
                       if (controller && animator) animator->SetController(controller);
                   }
               });
}

void AsyncResLoader::LoadAnimationClipFromBundle(std::string_view clipName, std::string_view resFile,
                                                 LuaFunction luaFunction) {
    const auto onLoaded = [clip = std::string(clipName), file = std::string(resFile),
                           luaFunction](const Ref<Bundle>& bundle) {
        if (!bundle) {
            BLog::LogWarningOrError("ASyncResLoader: LoadAnimationClipFromBundle Failed. clipName = {0} filePath = {1}",
                                    clip, file);
        }
        FerroInterfaceAdapter::LoadAll(bundle);
        luaFunction(bundle ? FerroInterfaceAdapter::Load<AnimationClip>(bundle, clip) : nullptr);
    };
    LoadBundle(Paths::GetAssetPath(resFile), onLoaded, AssetPRI::DownloadPRI_High);
}

void AsyncResLoader::LoadTextureFromPng(std::string_view resName, LuaFunction luaFunction) {
    // Uses neither batch nor cache, so each call decodes a new texture. After a failure the script
    // is not called.
    const Ref<Texture2D> texture = DecodePackagedImage("/" + std::string(resName));
    if (!texture) return BLog::LogWarningOrError("ASyncResLoader: LoadTextureFromPng Failed. filePath = {0}", resName);
    texture->SetName(std::string(resName));
    luaFunction(texture);
}

}  // namespace ferro
