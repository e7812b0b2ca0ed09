/*
 * Loads skeleton templates with their textures and hands scripts counted instances of them.
 * LoadManifest belongs first: its batch ends in OnManifestLoaded, which keeps the manifest and
 * starts a second batch for the shaders, which OnShadersLoaded registers. LoadSpine instantiates a
 * cached template or starts LoadSprineBundle, whose batch ends in OnSkeletonLoaded, which fills
 * the cache. ReleaseInstance, called back by the renderer, lowers the count, and Update drops
 * templates that have been idle long enough. They all share the record that State() returns.
 */
#include "assets/loaders/SpineLoader.h"

#include "assets/batch/BatchManager.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/binding/Convert.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/BundleManifest.h"
#include "platform/engine/scene/Template.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "update/ResService.h"

namespace ferro {
namespace {

constexpr const char* kFolder = "spine/";
constexpr const char* kManifestBundle = "spine/spine.xxx";
constexpr std::string_view kShaderMark = "shader";

struct SpineResInfo {
    std::string name;
    Ref<Template> spine;
    std::vector<Ref<Texture>> texs;
    float time = 0;    ///< Of the last use, or when the last instance went.
    int refCount = 0;  ///< Instances.
};

struct Skeletons {
    Ref<BundleManifest> manifest;
    bool spineShaderLoadered = false;
    std::vector<SpineResInfo> spineCache;  ///< In the order of loading.
    /// By path. Each is opened once and kept for good, whatever later manifests say.
    TextMap<Ref<Bundle>> shaderBundles;
};

}  // namespace

struct SpineLoader::Kept : Skeletons {};

namespace {

Skeletons& State() {
    return Renewed<SpineLoader::Kept>();
}

// The pointer leads into the vector and may dangle after a push_back or erase, so look the name up
// anew instead of keeping it.
SpineResInfo* FindCached(const std::string& spineName) {
    const auto entry = std::ranges::find(State().spineCache, spineName, &SpineResInfo::name);
    return entry == State().spineCache.end() ? nullptr : &*entry;
}

Handle<WWWLoaderBatch> CreateBatch(std::string_view batchName, WWWLoaderBatch::BatchComplete fun) {
    const Handle<WWWLoaderBatch> batch = BatchManager::instance().CreateBatchLoader(std::move(fun), {}, true);
    batch->SetBatchName(fmt::format("Spine Load {}", batchName));
    return batch;
}

// OnShadersLoaded files a bundle under its loader's url and IsShaderBundleOpen looks under this
// path, so the two must agree, or open shaders are loaded again.
std::string FullPathOf(std::string_view asset) {
    return SpineLoader::NormalizePath(Paths::GetAssetPath(asset));
}

void AddDependToBatch(Handle<WWWLoaderBatch> batch, std::string_view asset, AssetPRI pri) {
    BatchManager::instance().AddDependentLoaderToBatch(batch, FullPathOf(asset), pri);
}

bool IsShaderBundleOpen(const std::string& path) {
    const auto kept = State().shaderBundles.find(path);
    return kept != State().shaderBundles.end() && kept->second;
}

void OnShadersLoaded(Handle<WWWLoaderBatch> batch) {
    // Released first, so that each way out below has given up its count. The batch lives some
    // frames longer, so its loaders can still be read here.
    WWWLoaderBatch::Release(batch);
    // Set before the check, so that skeletons stop waiting for the shaders after a failed load
    // too.
    State().spineShaderLoadered = true;
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return BLog::LogError("[CSKeyPath] Spine Shader Bundle Error");

    for (const Handle<WWWLoader>& loader : batch->dependentLoaderQueue()) {
        // It stays open for good: the materials of skeletons that are loaded later refer into it.
        const Ref<Bundle> bundle = loader->assetBundle();
        // Without this the bundle would close when the batch is freed. The reference has to be
        // taken before the loader is cleared.
        loader->ClearWithoutUnLoadBundle();
        if (!bundle) continue;
        State().shaderBundles[loader->url()] = bundle;
        for (const Ref<Shader>& shader : bundle->LoadAll<Shader>()) ShaderManager::GetInstance().AddShader(shader);
    }
}

void OnManifestLoaded(Handle<WWWLoaderBatch> batch) {
    WWWLoaderBatch::Release(batch);
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return BLog::LogError("[CSKeyPath] Spine Manifest Bundle Error");
    BLog::Log("[CSKeyPath] Load Spine Manifest Bundle Complete");
    const Handle<WWWLoader> loader = batch->dependentLoaderQueue().front();
    // May be none, and skeletons are then loaded without their dependencies. After a failed batch
    // the earlier manifest stays.
    const Ref<BundleManifest> manifest = State().manifest = loader->Load<BundleManifest>("AssetBundleManifest");

    const Handle<WWWLoaderBatch> shaders = CreateBatch("Spine Shader", OnShadersLoaded);
    bool listsShaders = false;
    for (const std::string& name : manifest ? manifest->GetAllBundles() : std::vector<std::string>()) {
        if (ToLower(name).find(kShaderMark) == std::string::npos) continue;
        listsShaders = true;
        // Puts the capitals into the folder names: "shadernotpackage/spine/a" becomes
        // "spine/ShaderNotPackage/Spine/a".
        const std::string asset = kFolder + ReplaceAll(name, "shadernotpackage/spine", "ShaderNotPackage/Spine");
        // Its shaders are registered already; opening it again would only leave another copy open.
        if (!IsShaderBundleOpen(FullPathOf(asset))) AddDependToBatch(shaders, asset, AssetPRI::DownloadPRI_Necessary);
    }
    // Only a batch with loaders is closed, since CheckBatchValid takes an empty one for a failure.
    // OnShadersLoaded then sets the flag, perhaps inside this call.
    if (shaders->totalDependentAssetNumInQueue() > 0) return shaders->CmpInsertElementToBatch();
    if (!listsShaders) {
        BLog::LogWarningOrError("[CSKeyPath] Load Spine Shader error, no shader info in Manifest. res = {0}",
                                loader->url());
    }
    WWWLoaderBatch::ClearBatch(shaders);
    // With nothing to load, either the listed shaders are all open already and count as loaded, or
    // none is listed and the flag stays false.
    State().spineShaderLoadered = listsShaders;
}

/// Each after those that it needs itself, and without the shaders, which are open already.
std::vector<std::string> CollectDepends(const std::string& abname) {
    if (!State().manifest) return {};
    std::vector<std::string> pathList = State().manifest->GetAllDependencies(abname);
    std::erase_if(pathList, [](const std::string& name) { return name.find(kShaderMark) != std::string::npos; });
    return pathList;
}

void ReleaseInstance(const std::string& spineName) {
    SpineResInfo* const entry = FindCached(spineName);
    // Only the last instance stamps the time: going from 2 to 1 leaves it, going from 1 to 0
    // starts the idle period. The entry may be missing if the kept state was emptied.
    if (entry && --entry->refCount == 0) entry->time = Time::GetRealTime();
}

// The name must be in the cache already, as the entry is used untested. An instance without a
// skeleton renderer cannot report its end, so it is not counted and does not keep the template
// cached.
Handle<GameObject> MakeInstance(const std::string& spineName, const Template& spine) {
    const Handle<GameObject> instance = spine.Instantiate();
    SpineResInfo* const entry = FindCached(spineName);
    entry->time = Time::GetRealTime();
    if (const auto renderer = instance->GetComponentInChildren<SkeletonRenderer>(Inactive::Include)) {
        ++entry->refCount;
        renderer->SpineKey = spineName;
        renderer->DestoryCallback = [spineName] { ReleaseInstance(spineName); };
    } else {
        BLog::LogWarningOrError("SpineLoader: {0} has no skeleton renderer", spineName);
    }
    return instance;
}

void OnSkeletonLoaded(Handle<WWWLoaderBatch> batch, const std::string& spineName, const LuaFunction& callback) {
    WWWLoaderBatch::Release(batch);
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return BLog::Log("[CSKeyPath] Spine Bundle Error {0}", spineName);

    std::vector<Ref<Texture>> textures;
    std::vector<Ref<Template>> templates;
    const std::vector<Handle<WWWLoader>>& loaders = batch->dependentLoaderQueue();
    for (const Handle<WWWLoader>& loader : loaders) {
        for (const Ref<Asset>& asset : loader->LoadAll()) {
            if (const Ref<Texture> texture = Cast<Texture>(asset)) textures.push_back(texture);
            const Ref<Template> spine = Cast<Template>(asset);
            if (spine && loader == loaders.back()) templates.push_back(spine);
        }
    }
    if (templates.empty()) return;

    // The entry comes first, since the script may destroy its instance or ask for another.
    if (!FindCached(spineName)) State().spineCache.push_back({spineName, templates.back(), std::move(textures)});
    // A bundle with three templates calls back three times, and the cache keeps the last. When two
    // loads of one skeleton overlap, the second leaves the first one's entry alone but makes
    // instances from its own templates.
    for (const Ref<Template>& spine : templates) callback(MakeInstance(spineName, *spine));
}

Routine LoadSprineBundle(std::string spineName, LuaFunction callback) {
    // Waits one frame at most, then goes on whether or not the shaders are in. The parameters are
    // taken by value to outlive the wait.
    if (!State().spineShaderLoadered) co_await NextFrame();
    const std::string own = spineName + ".ferro3d";
    std::vector<std::string> pathList = CollectDepends(own);
    // The skeleton's own bundle goes last, as OnSkeletonLoaded takes templates from the last
    // loader alone, but textures from all of them.
    pathList.push_back(own);

    const Handle<WWWLoaderBatch> batch = CreateBatch(
        "Spine " + spineName, [spineName, callback](auto loaded) { OnSkeletonLoaded(loaded, spineName, callback); });
    for (const std::string& path : pathList) AddDependToBatch(batch, kFolder + path, AssetPRI::DownloadPRI_Common);
    batch->CmpInsertElementToBatch();
}

Routine CallbackLater(Handle<GameObject> instance, LuaFunction callback) {
    co_await EndOfFrame();
    callback(instance);
}

// The assets end with their last holder. Destroying them would blank a skeleton that shares a texture with this one.
void EvictOneIdle() {
    // Takes the first idle entry in the order of loading and leaves others to later frames. An
    // entry with counted instances is not idle, however old its time.
    std::vector<SpineResInfo>& cache = State().spineCache;
    const float now = Time::GetRealTime();
    const auto idle = std::ranges::find_if(cache, [now](const SpineResInfo& entry) {
        return entry.refCount == 0 && now - entry.time > CommonConst::SpineResCacheTime;
    });
    if (idle != cache.end()) cache.erase(idle);
}

}  // namespace

void SpineLoader::LoadManifest() {
    State().spineShaderLoadered = false;
    BLog::Log("[CSKeyPath] Load Spine Manifest Start");

    const std::string file = Paths::GetAssetPath(kManifestBundle);
    // Outside the web runtime a file that is not there ends the call here. The earlier manifest
    // stays in use, but the flag is already cleared, so new skeletons wait a frame.
    if (!WebGL_Confing::IsWebglRuntime && !ResService::GetInstance().GetResLoadInfo(file).Exist()) {
        if (ClientInfo::bPlayResDownload() && ResService::GetInstance().CheckIsNeedUpdate(file))
            BLog::LogError("SpineLoader: Load spine.xxx failed. Res not exist. resName = {0}", file);
        return;
    }
    const Handle<WWWLoaderBatch> batch = CreateBatch("Spine Manifest", OnManifestLoaded);
    AddDependToBatch(batch, kManifestBundle, AssetPRI::DownloadPRI_Necessary);
    batch->CmpInsertElementToBatch();
}

void SpineLoader::LoadSpine(std::string spineName, LuaFunction callback) {
    if (!callback) return BLog::LogError("Spine 必须要有回调，否则资源就泄露了!");
    if (const SpineResInfo* entry = FindCached(spineName)) {
        // The instance is made now, so its count already protects the entry while the callback
        // waits for the end of the frame.
        ClientRoot::StartCoroutineFunc(CallbackLater(MakeInstance(spineName, *entry->spine), std::move(callback)));
    } else {
        ClientRoot::StartCoroutineFunc(LoadSprineBundle(std::move(spineName), std::move(callback)));
    }
}

Routine SpineLoader::Update() {
    co_await Frames(2);
    while (true) {
        EvictOneIdle();
        co_await NextFrame();
    }
}

std::string SpineLoader::NormalizePath(std::string url) {
    constexpr std::string_view kParent = "/..";
    const size_t parent = url.find(kParent);
    // At 0 there is no folder to fold, and `parent - 1` would wrap around and search the whole
    // string.
    if (parent == std::string::npos || parent == 0) return url;
    const size_t folder = url.rfind('/', parent - 1);
    // In "/data/res/../spine/x" the mark is at 9 and the folder's slash at 5, so 9 + 3 - 5 = 7
    // characters go and "/data/spine/x" is left. A second mark stays: "/a/b/../../c" gives
    // "/a/../c".
    if (folder != std::string::npos) url.erase(folder, parent + kParent.size() - folder);
    return url;
}

}  // namespace ferro
