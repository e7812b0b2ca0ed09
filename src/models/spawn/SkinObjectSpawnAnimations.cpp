// An animation bundle holds a controller, and either all its clips or a table of the bundles that they are split into.
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "models/spawn/SkinObjectSpawn.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/TextAsset.h"
#include "shell/util/ScriptHelpers.h"

namespace ferro {
namespace {

using ResValue = ModelResourceManager::ResValue;

constexpr auto kAnimationType = ModelResourceManager::ResCacheType::AnimationType;
// Equals 5 ms. The time is checked after a clip has been loaded, so a single slow clip can exceed
// it.
constexpr double kClipSecondsEachFrame = 0.005;

// Returns null if the assets hold no controller; AddAnimClip then warns after trying to set it.
Ref<OverrideController> WrapFirstController(const ModelResourceManager::Assets& assets) {
    for (const Ref<Asset>& asset : assets) {
        if (const auto controller = Cast<AnimatorController>(asset)) return MakeAsset<OverrideController>(*controller);
    }
    return {};
}

ResValue::ClipBundles ParseAnimInfo(const TextAsset& animInfo) {
    const Json table = JsonHelper::ToObject(animInfo.GetText());
    ResValue::ClipBundles bundles;
    for (const auto& [clipName, bundleName] : table.AsObject()) bundles.emplace(clipName, bundleName.AsString(""));
    return bundles;
}

/// Strikes out those that are in.
const std::vector<std::string>& GetPreLoadAnims(VisualPropertyInfo& vpi, const ResValue& animation) {
    // Shortens the list inside the loading information itself, and the returned reference leads to
    // that list. If idle, run and hit are wanted and idle is in, run and hit remain.
    std::erase_if(vpi.getPreloadAnims(),
                  [&](const auto& name) { return animation.GetOneAnimationLoadCompleted(name); });
    return vpi.getPreloadAnims();
}

}  // namespace

void SkinObjectSpawn::LoadAnimElement(Requests& requests) {
    if (ModelResourceManager::GetInstance().TryGetCacheAnim(mAnimName)) {
        // Only the reference is taken now, so that the model depends on the cached entry while its
        // other bundles load. The controller is attached in LoadBone, once there is a skeleton.
        AddAnimDependResKey();
    } else {
        requests.push_back({AssetType::AnimationAsset, mAnimName});
    }
}

Routine SkinObjectSpawn::LoadAnimAsset(std::shared_ptr<SkinObjectSpawn> self, Handle<WWWLoader> loader) {
    const LoadId load = self->GetCurrentLoad();
    // Work is spread over frames unless the model is wanted quickly and is new. With background
    // loading allowed, such a load waits for the asynchronous request; without it, the load is
    // done at once and followed by a wait of one frame.
    const bool stepped = !self->mRapidCreate || self->IsChangingElement();
    const bool inBackground = stepped && CommonConst::OpenAsyncLoadAnimation;

    // Another model may have cached the animation since the request was made, and its clips then
    // need not be loaded again.
    Handle<ResValue> animation = ModelResourceManager::GetInstance().TryGetCacheAnim(self->mAnimName);
    if (!animation) {
        ModelResourceManager::Assets assets;
        if (const std::shared_ptr<AssetRequest> request = inBackground ? loader->LoadAllAsync() : nullptr) {
            co_await request;
            // The spawner may have turned to another load during the wait, and mAnimName with it;
            // going on could cache these assets under the wrong name.
            if (!self->IsCurrent(load)) co_return;
            assets = request->GetAssets();
            if (assets.empty()) {
                BLog::LogWarning("CoroutineLoadAnimAsset failed {0}, {1}, {2}, {3}", self->mTemplateKey, assets.size(),
                                 request->IsDone(), loader->LoadAll().size());
            }
        }
        // Covers both the load that was never meant to run in the background and the background
        // load that came back empty.
        if (assets.empty()) assets = loader->LoadAll();
        animation = ModelResourceManager::GetInstance().SetResCache(std::move(assets), kAnimationType, self->mAnimName,
                                                                    self->mEntityType);
    }
    self->AddAnimClip(animation);
    if (stepped && !inBackground) co_await NextFrame();
}

bool SkinObjectSpawn::TryLoadBreakUpAnimInfo(WWWLoader& mainAssetLoader) {
    const Ref<TextAsset> animInfo = mainAssetLoader.Load<TextAsset>("animinfo");
    // False sends the caller on to LoadAnimAsset, which takes the clips from this same bundle.
    // True means that the animation has been dealt with, even if the spawner is destroyed or the
    // load has failed.
    if (!animInfo) return false;
    if (mAlreadyDestroyed) return true;

    ModelResourceManager& cache = ModelResourceManager::GetInstance();
    Handle<ResValue> animation = cache.GetResCache(kAnimationType, mAnimName);
    if (!animation) {
        ResValue::ClipBundles bundles;
        try {
            // Parsed before anything is cached, so a damaged table leaves no half-filled entry for
            // other models to find.
            bundles = ParseAnimInfo(*animInfo);
        } catch (const DataError& failure) {
            BLog::LogError("The clip table of the animation {0} is damaged: {1}", mAnimName, failure.what());
            FailLoad();
            return true;
        }
        // The entry starts without clips, as they are in other bundles. It gets the table that
        // leads to them and the controller found in this one.
        animation = cache.SetResCache(ModelResourceManager::Assets(), kAnimationType, mAnimName, mEntityType);
        animation->SetAnim2BundleName(std::move(bundles));
        animation->obj = WrapFirstController(mainAssetLoader.LoadAll());
        // With nothing to preload the entry counts as complete at once, and CreateBreakUpAnimAsset
        // opens no second batch.
        animation->SetPreLoadAnimCompleted(GetPreLoadAnims(GetLoadingInfo(), *animation).empty());
    }
    AddAnimClip(animation);
    return true;
}

void SkinObjectSpawn::CreateBreakUpAnimAsset() {
    const Handle<ResValue> animation = ModelResourceManager::GetInstance().GetResCache(kAnimationType, mAnimName);
    std::vector<std::string> clipNames, paths;
    if (animation && !animation->GetPreLoadAnimCompleted() && !mAlreadyDestroyed) {
        for (const std::string& clipName : GetPreLoadAnims(GetLoadingInfo(), *animation)) {
            const std::string bundleName = animation->GetBundleOf(clipName);
            // A clip without a bundle is left out of both lists, which keeps them matched by
            // index. If run has a bundle and hit has none, one name and one path remain.
            if (bundleName.empty()) continue;
            clipNames.push_back(clipName);
            paths.push_back(Paths::GetAssetPath(bundleName));
        }
    }
    if (paths.empty()) return AllAssetsLoadComplete();
    LoadBundles("BreakUpAnimLoadBatch", paths, mRapidCreate, [this, clipNames](Handle<WWWLoaderBatch> batch) {
        ClientRoot::StartCoroutineFunc(LoadBreakUpAnimAssetComplete(Self(), batch, clipNames));
    });
}

Routine SkinObjectSpawn::LoadBreakUpAnimAssetComplete(std::shared_ptr<SkinObjectSpawn> self,
                                                      Handle<WWWLoaderBatch> batch,
                                                      std::vector<std::string> clipNames) {
    // The clips go into the shared cache entry, where other models can use them, so the loop goes
    // on even if this load is over. The load number only decides whether this model completes.
    const LoadId load = self->GetCurrentLoad();
    const Handle<ResValue> animation = ModelResourceManager::GetInstance().GetResCache(kAnimationType, self->mAnimName);
    double start = Time::GetRealTimeAsDouble();
    for (size_t i = 0; i < clipNames.size() && animation; ++i) {
        // Another model may have loaded the clip during a wait.
        if (animation->GetOneAnimationLoadCompleted(clipNames[i])) continue;
        const Handle<WWWLoader> loader = batch->dependentLoaderQueue()[i];
        animation->HandleLoadClipComplete(loader->Load<AnimationClip>(clipNames[i]), clipNames[i]);
        // With clips of 3 ms each, the second brings the sum to 6 ms, so the rest waits for the
        // next frame and the count starts again. A model that is wanted quickly never waits.
        if (!self->mRapidCreate && Time::GetRealTimeAsDouble() - start > kClipSecondsEachFrame) {
            co_await NextFrame();
            start = Time::GetRealTimeAsDouble();
        }
    }
    // Set after one pass over the list, so later models that use this entry do not open the batch
    // again.
    if (animation) animation->SetPreLoadAnimCompleted(true);
    WWWLoaderBatch::Release(batch);
    if (self->IsCurrent(load)) self->AllAssetsLoadComplete();
}

void SkinObjectSpawn::AddAnimClip(Handle<ResValue> animation) {
    if (mAlreadyDestroyed) return;
    // The animation needs an object to sit on; without a skeleton nothing is attached and no
    // reference is taken.
    if (!mTemplateGameObject) {
        return BLog::Log("AddAnimClip failed, this.mAlreadyDestroyed={0}, animList={1}, animName={2}, gameobjet={3}",
                         mAlreadyDestroyed, animation->objs.size(), mAnimName, "");
    }
    // A change may bring other animations, which the factory's other models must not get.
    if (IsChangingElement()) {
        mChangedAnimation = animation;
    } else if (mTemplateFactory) {
        animation->AddReferenceFac(*mTemplateFactory);
    }
    AddAnimDependResKey();

    const Handle<Animator> animator = mTemplateGameObject->GetOrAddComponent<Animator>();
    // A controller that the skeleton brought along or got earlier is kept, so a second call for
    // the same object changes nothing here.
    if (animator->GetController()) return;
    // For an animation in one bundle the controller is looked for among its assets on first use
    // and kept in the entry, so later models share it. A split animation already got its
    // controller when its table was read.
    if (!animation->obj) animation->obj = WrapFirstController(animation->objs);
    animator->SetController(Cast<AnimatorController>(animation->obj));
    if (!animator->GetController()) {
        BLog::LogWarning("[KeyPath] Load animatiorController failed, AnimName:{0}, trace:{1}", mAnimName,
                         ScriptHelpers::GetStackTraceModelName());
    }
}

void SkinObjectSpawn::AddAnimDependResKey() {
    // LoadAnimElement and AddAnimClip may both come here during one load; only the first call adds
    // the key, so the model holds a single reference.
    if (!std::exchange(mHoldsAnimation, true)) AddDependResKey(kAnimationType, mAnimName);
}

}  // namespace ferro
