/*
 * Loads shader bundles in batches and moves the finished bundles out of their loaders. Each kind
 * of load builds its paths, passes them to Request and ends in a handler of its own, which checks
 * the batch, takes the bundles and only then gives the batch back. Dependency bundles are kept and
 * warmed up by a coroutine, the package bundle registers its shaders with ShaderManager, and the
 * independent one goes to a receiver.
 */
#include "assets/shaders/AllShaderLoadManagerEx.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/BatchManager.h"
#include "assets/shaders/ShaderManager.h"
#include "core/ClientRoot.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Time.h"
#include "update/ResService.h"

namespace ferro {
namespace {

using Batch = Handle<WWWLoaderBatch>;

constexpr std::string_view kEffectShaderBundle = "dependencies_shader";
constexpr double kSlowWarmUpSeconds = 0.03;

std::string ShaderBundlePath(std::string_view name) {
    return Paths::GetAssetPath(BLog::Format("shader/{0}.ferro3d", name));
}

Batch Request(std::string name, const std::vector<std::string>& paths, AssetPRI priority, bool immediate,
              WWWLoaderBatch::BatchComplete onComplete) {
    BatchManager& manager = BatchManager::instance();
    const Batch batch = manager.CreateBatchLoader(std::move(onComplete), {}, immediate);
    batch->SetBatchName(std::move(name));
    for (const std::string& path : paths) manager.AddDependentLoaderToBatch(batch, path, priority);
    // A batch without paths is cleared instead of inserted, and the caller gets its handle either
    // way.
    paths.empty() ? WWWLoaderBatch::ClearBatch(batch) : batch->CmpInsertElementToBatch();
    return batch;
}

Ref<Bundle> TakeBundle(WWWLoader& loader) {
    Ref<Bundle> bundle = loader.assetBundle();
    loader.ClearWithoutUnLoadBundle();
    return bundle;
}

/// At once, so that no later request joins a loader whose bundle is no longer its own.
void GiveBack(Batch batch) {
    WWWLoaderBatch::Release(batch);
    BatchManager::instance().TryReleaseBatchImmediate(batch);
}

// No value means that the file could not be used or has nothing under "shader", while an empty
// vector means that the list was there but had no entries.
AllShaderLoadManagerEx::BundleNames ReadModelShaderBundles() {
    const std::string path = "/misc/" + Paths::GetResPlatform() + "/model_shader.json";
    try {
        const std::optional<Bytes> content = ResService::GetInstance().ReadFileWithVersion(path);
        if (!content) throw DataError("it cannot be read");
        const Json lists = JsonHelper::ToObject(AsText(*content));
        if (lists["shader"].IsNull()) return std::nullopt;
        std::vector<std::string> names;
        for (const Json& name : lists["shader"].AsArray()) names.push_back(name.AsString());
        return names;
    } catch (const DataError& failure) {
        BLog::LogError("Load File model_shader.json error: {0}", failure.what());
        return std::nullopt;
    }
}

// The vector is taken by value so that the coroutine holds its own references. Walking the member
// itself would break if ClearAllDependencyShaderBundle emptied it while the routine waits for a
// frame.
Routine WarmUp(std::vector<Ref<Bundle>> bundles) {
    for (const Ref<Bundle>& bundle : bundles) {
        if (!bundle) continue;
        for (const Ref<ShaderVariantCollection>& collection : bundle->LoadAll<ShaderVariantCollection>()) {
            const double start = Time::GetRealTimeAsDouble();
            if (collection) collection->WarmUp();
            // Each collection is timed alone. One that takes 40 ms ends the frame's work, but
            // three of 20 ms run in the same frame.
            if (Time::GetRealTimeAsDouble() - start >= kSlowWarmUpSeconds) co_await NextFrame();
        }
    }
}

}  // namespace

AllShaderLoadManagerEx& AllShaderLoadManagerEx::GetInstance() {
    return Immortal<AllShaderLoadManagerEx>();
}

void AllShaderLoadManagerEx::ClearAllDependencyShaderBundle() {
    // The member is emptied before the first Unload. mDependenciesRequested stays set, so
    // LoadDependencyShader does not load these bundles again.
    for (const Ref<Bundle>& bundle : std::exchange(mAllDependencyShaderBundle, {})) {
        if (bundle) bundle->Unload(false);
    }
}

const std::vector<std::string>& AllShaderLoadManagerEx::LoadAllDependencyShaderConfig() {
    // A failed read is remembered too, as an empty list, and is not tried again.
    if (!mDependencies) mDependencies = ReadDependencies();
    return *mDependencies;
}

std::vector<std::string> AllShaderLoadManagerEx::ReadDependencies() {
    const double start = Time::GetRealTimeAsDouble();
    BLog::Log("GetEffectDependencyShader config,cur time={0}", Time::GetRealTime());
    // Without the hook the list is empty and the models' names are still read; a hook that answers
    // no value ends the read with nothing.
    BundleNames names = getEffectShaderBundles ? getEffectShaderBundles() : std::vector<std::string>();
    if (!names) {
        BLog::LogError("Effect dependency shader config is null !");
        return {};
    }

    BLog::Log("GetModelDependencyShader config");
    if (const BundleNames ofModels = ReadModelShaderBundles()) {
        names->insert(names->end(), ofModels->begin(), ofModels->end());
    } else {
        BLog::LogError("Model dependency shader config is null !");
    }
    BLog::Log("[timeLog] Load Shdaer Dependency config complete. 耗时={0} ms",
              RoundToInt((Time::GetRealTimeAsDouble() - start) * 1000));
    return *names;
}

void AllShaderLoadManagerEx::LoadDependencyShader() {
    if (std::exchange(mDependenciesRequested, true)) return;
    std::vector<std::string> paths;
    for (const std::string& name : LoadAllDependencyShaderConfig()) {
        std::string path = Paths::GetAssetPath(BLog::Format("/shader/{0}.ferro3d", name));
        // Effects and models may name the same bundle: a, b, a gives two paths, in the order of
        // first mention.
        if (std::ranges::count(paths, path) == 0) paths.push_back(std::move(path));
    }
    Request("EffectShader", paths, AssetPRI::DownloadPRI_Superlative, true,
            [this](Batch batch) { HandleDependencyShaderComplete(batch); });
}

void AllShaderLoadManagerEx::HandleDependencyShaderComplete(Batch batch) {
    BLog::Log("KeyPath: LoadDependencyShaderComplete cur time={0}", Time::GetRealTime());
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
    for (const Handle<WWWLoader> loader : batch->dependentLoaderQueue()) {
        if (!WebGL_Confing::IsWebglRuntime && loader->GetName().find(kEffectShaderBundle) != std::string::npos) {
            BLog::Log("Load all asset from dependencies_shader");
            // Has to come before TakeBundle, which clears the loader.
            mAllEffectShader = loader->LoadAll();
        }
        mAllDependencyShaderBundle.push_back(TakeBundle(*loader));
    }
    ClientRoot::StartCoroutineFunc(WarmUp(mAllDependencyShaderBundle));
    GiveBack(batch);
    BLog::Log("KeyPath: HandleDependencyShaderComplete cur time={0}", Time::GetRealTime());
}

void AllShaderLoadManagerEx::LoadPackageShaderVariantsCollection(std::string_view bundleName) {
    const std::string path = ShaderBundlePath(bundleName);
    BLog::Log("Begin to  load package shader variants,assetPath={0}", path);
    std::error_code unreadable;
    // With an error code the check answers false instead of throwing, so an unreadable path is
    // treated like an absent bundle.
    if (!std::filesystem::is_regular_file(Paths::GetReadablePath(path), unreadable)) return;
    Request("ShaderSVCLoader", {path}, AssetPRI::DownloadPRI_FromFile, false,
            [this](Batch batch) { HandlePackageShaderComplete(batch); });
}

void AllShaderLoadManagerEx::HandlePackageShaderComplete(Batch batch) {
    BLog::Log("KeyPath: package svc bundle load complete");
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
    // One path was requested, so the first loader is taken. A bundle that is held already is
    // passed over, since unloading the earlier one would then hit the bundle in use.
    if (const Ref<Bundle> bundle = TakeBundle(*batch->dependentLoaderQueue().front());
        bundle && bundle != mPackageShaderBundle) {
        if (const Ref<Bundle> earlier = std::exchange(mPackageShaderBundle, bundle)) earlier->Unload(false);
        for (const Ref<Asset>& asset : FerroInterfaceAdapter::LoadAll(bundle)) {
            if (const Ref<Shader> shader = Cast<Shader>(asset)) {
                BLog::Log("add package shader to map,shaderName={0}", shader->GetName());
                ShaderManager::GetInstance().AddShader(shader);
            }
        }
        if (const auto variants = Cast<ShaderVariantCollection>(bundle->GetMainAsset())) variants->WarmUp();
    }
    GiveBack(batch);
}

void AllShaderLoadManagerEx::LoadIndependentShader(std::string_view bundleName, std::string_view updateTag) {
    const std::string path = ShaderBundlePath(bundleName);
    BLog::Log("KeyPath: begin to LoadIndependentShader. cur time={0}", Time::GetRealTime());
    BLog::Log("begin to Load {0}, path: {1}", bundleName, path);
    // This has to precede the assignment, which overwrites the only handle kept here to the
    // earlier batch.
    WWWLoaderBatch::ClearBatch(mIndependentBatch);
    BatchManager::instance().TryReleaseBatchImmediate(mIndependentBatch);
    // The tag is copied because the text behind the view may be gone by the time the callback
    // runs.
    mIndependentBatch =
        Request("ShaderExLoader", {path}, AssetPRI::DownloadPRI_Superlative, false,
                [this, tag = std::string(updateTag)](Batch batch) { HandleIndependentShaderComplete(batch, tag); });
}

void AllShaderLoadManagerEx::HandleIndependentShaderComplete(Batch batch, const std::string& updateTag) {
    BLog::Log("KeyPath: LoadIndependentShaderComplete.cur time={0}", Time::GetRealTime());
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
    const Ref<Bundle> bundle = TakeBundle(*batch->dependentLoaderQueue().front());
    // Given back before the receiver runs, so a receiver that starts the next load does not meet
    // this batch still in use.
    GiveBack(batch);
    // The copy keeps the running function alive even if the receiver replaces
    // OnIndependentShaderComplete. The bundle is passed on unchecked, so the receiver has to
    // expect a null one.
    if (const auto receiver = OnIndependentShaderComplete) receiver(bundle, updateTag);
    BLog::Log("KeyPath: parse IndependentShaderComplete.cur time={0}", Time::GetRealTime());
}

}  // namespace ferro
