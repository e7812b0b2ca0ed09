/*
 * Prepares, plays, scales and times one effect object, which starts as a placeholder when its
 * template is still loading. Cast gathers the object's particle systems, animators, clip players
 * and renderers into lists, and playing, stopping, speed, scale and life time all work through
 * these lists. Settings live in mUse, so those made early can be applied when the real object
 * arrives in LoadResourceComplete. UnCast forgets the parts, Reset clears the settings too, and
 * DestroyOrCacheObject stops the effect and passes it to the manager.
 */
#include "fx/effects/ParticleInstance.h"

#include "fx/effects/FxManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/TrailRenderer.h"
#include "platform/engine/render/Camera.h"

namespace ferro {
namespace {

constexpr float kLeastEmissionRate = 0.01f;
constexpr float kLowestUnitScale = 0.9999f;
constexpr float kHighestUnitScale = 1.00001f;

// Scripts can destroy any part of an effect, so these skip the dead.
template <class T, class Visit>
void ForEach(const std::vector<Handle<T>>& parts, const Visit& visit) {
    // Indexing with a freshly read size keeps the loop valid even if a visit makes the vector
    // grow, which would invalidate iterators.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (T* part = parts[i].Get()) visit(*part);
    }
}

template <class Emitters, class Visit>
void ForEachSystem(const Emitters& emitters, const Visit& visit) {
    for (const auto& emitter : emitters) {
        if (ParticleSystem* system = emitter.system.Get()) visit(*system);
    }
}

void HideParts(GameObject& object, std::initializer_list<std::string_view> endings) {
    for (const Handle<Transform> part : object.GetComponentsInChildren<Transform>()) {
        const auto endsWith = [&](std::string_view ending) { return part->GetName().ends_with(ending); };
        if (part && std::ranges::any_of(endings, endsWith)) part->GetGameObject().SetActive(false);
    }
}

void SetClipSpeed(ClipPlayer& player, float speed) {
    const Ref<AnimationClip> clip = player.GetDefaultClip();
    if (const std::shared_ptr<ClipState> state = clip ? player.GetState(clip->GetName()) : nullptr)
        state->speed = speed;
}

// Adds up the delay, each burst's time plus the longest particle life, and the duration if the
// system emits steadily without looping. With delay 0.5, life 2, bursts at 0 and 1, and a steady
// duration of 3, that is 0.5 + 2 + 3 + 3 = 8.5 seconds. Without bursts the life counts once: 0.5 +
// 2 + 3 = 5.5.
float LifeTimeOf(const ParticleSettings& settings) {
    const float particleLife = settings.lifetime.max;
    float seconds = settings.delay + (settings.bursts.empty() ? particleLife : 0);
    for (const ParticleBurst& burst : settings.bursts) seconds += burst.time + particleLife;
    if (!settings.loop && settings.rate >= kLeastEmissionRate) seconds += settings.duration;
    return seconds;
}

}  // namespace

void ParticleInstance::HideHighLevelEffect(GameObject& object) {
    HideParts(object, {HighLevelEffectPostFixName});
}

void ParticleInstance::HideMiddelLevelEffect(GameObject& object) {
    HideParts(object, {HighLevelEffectPostFixName, MidLevelEffectPostFixName});
}

void ParticleInstance::DisableAllAnimation(GameObject& object) {
    ForEach(object.GetComponentsInChildren<ClipPlayer>(Inactive::Include), [](ClipPlayer& player) {
        player.Stop();
        player.SetEnabled(false);
    });
}

void ParticleInstance::Cast(Handle<GameObject> go, bool destroyOldObject) {
    Instance::Cast(go, destroyOldObject);
    // CollectParts appends to the lists, so the parts of the previous object have to go first.
    ForgetParts();
    if (!go) return;

    // Each strategy has a pool of its own, so a pooled object has been reduced already.
    if (!mUse.reuseFromPool && mUse.hideEffectStrategy == FxHideStrategy::HideHighLevel) HideHighLevelEffect(*go);
    if (!mUse.reuseFromPool && mUse.hideEffectStrategy == FxHideStrategy::HideMiddleLevel) HideMiddelLevelEffect(*go);
    mUse.originRotation = mTransform->GetLocalRotation();
    // Comes after the hiding, because particle systems in children that are switched off are not
    // collected.
    CollectParts(*go, true);

    if (mUse.isUIEffect && !mUse.isUsingFakeObject) {
        // Its last user may have switched it off part by part, which activating it would not undo.
        if (mUse.reuseFromPool && IsAnimated()) SwitchParts(true);
        MyFxSetActive(false);
    }
    // The scale outlives a change of object in mUse, while the emitters just collected have start
    // sizes of their own, so it is applied again.
    SetScale(mUse.currentScale);
}

// `active` tells whether every child on the way down is switched on; the root counts as active
// whatever its own flag says. Under a child that is off, renderers, animators and clip players are
// still collected, but particle systems, the camera and the chain component are not.
void ParticleInstance::CollectParts(GameObject& object, bool active) {
    for (Component* component : object.GetAllComponents()) {
        if (component == &object.GetTransform()) continue;
        if (auto* system = ferro::Cast<ParticleSystem>(component)) {
            if (active) mParticleSystem.push_back({system, system->GetStartSize()});
        } else if (auto* renderer = ferro::Cast<ferro::Renderer>(component)) {
            mRender.emplace_back(renderer);
            if (auto* trail = ferro::Cast<TrailRenderer>(renderer)) mTrailRender.emplace_back(trail);
        } else if (auto* animator = ferro::Cast<Animator>(component)) {
            mAnimator.emplace_back(animator);
        } else if (auto* player = ferro::Cast<ClipPlayer>(component)) {
            mAnimation.emplace_back(player);
        } else if (active) {
            if (!mCamera) mCamera = ferro::Cast<Camera>(component);
            if (!mChainLightingFx) mChainLightingFx = ferro::Cast<ChainLightingFx>(component);
        }
    }
    for (const Transform* child : object.GetTransform().GetChildren()) {
        CollectParts(child->GetGameObject(), active && child->GetGameObject().IsActiveSelf());
    }
}

void ParticleInstance::ForgetParts() {
    // The loop flag that Play forced on is put back while the emitters are still known, so that
    // the object doesn't carry it on to its next use.
    for (const Emitter& emitter : mParticleSystem) {
        if (emitter.madeToLoop && emitter.system) emitter.system->EditSettings().loop = false;
    }
    mParticleSystem.clear();
    mAnimator.clear();
    mAnimation.clear();
    mRender.clear();
    mTrailRender.clear();
    mCamera = nullptr;
    mChainLightingFx = nullptr;
}

Handle<GameObject> ParticleInstance::UnCast() {
    ForgetParts();
    mUse.isUsingFakeObject = false;
    return Instance::UnCast();
}

void ParticleInstance::Reset() {
    UnCast();
    mPSName.clear();
    mPSPoolName.clear();
    mUse = {};
}

void ParticleInstance::SetLayer(int layer) {
    // Remembered even without an object, since LoadResourceComplete gives this layer to the real
    // one.
    mLayer = layer;
    if (mObject && mObject->GetLayer() != layer) mObject->SetLayerWithChildren(layer);
}

void ParticleInstance::MyFxSetActive(bool active) {
    if (!mObject) return;
    mUse.isHide = !active;
    // An animated effect outside the UI is switched component by component and its object's own
    // active flag stays as it is; the others are switched as a whole.
    IsAnimated() && !mUse.isUIEffect ? SwitchParts(active) : SwitchWhole(active);
}

void ParticleInstance::SwitchWhole(bool active) {
    mObject->SetActive(active);
    ForEach(mAnimation, [&](ClipPlayer& player) {
        if (!active) player.Stop();
        player.SetEnabled(active);
    });
}

void ParticleInstance::SwitchParts(bool active) {
    const auto enable = [&](Component& part) { part.SetEnabled(active); };
    if (mCamera) enable(*mCamera);
    ForEachSystem(mParticleSystem, [&](ParticleSystem& system) {
        active ? system.Play() : system.Stop();
        if (!active) system.Clear();
        system.SetEmissionEnabled(active);
    });
    if (mChainLightingFx) enable(*mChainLightingFx);
    ForEach(mAnimator, enable);
    ForEach(mAnimation, [&](ClipPlayer& player) {
        if (!active) return player.Stop();
        player.SetEnabled(true);
        // Enabling comes first, and a player under an inactive object is enabled but not started.
        if (player.GetGameObject().IsActiveInHierarchy()) player.Play();
    });
    ForEach(mRender, enable);
}

void ParticleInstance::Play(bool restart) {
    if (!mObject || mUse.isUsingFakeObject) return;
    MyFxSetActive(true);
    // SwitchParts doesn't touch the object's active flag, so it is set here, ahead of the checks
    // below that skip whatever is inactive in the hierarchy.
    if (mObject) mObject->SetActive(true);

    mUse.playing = true;
    // Brings in a speed that was set before playing, when SetPlaySpeed merely stored it.
    ApplyPlaySpeed();
    ForEach(mAnimation, [&](ClipPlayer& player) {
        if (!player.GetGameObject().IsActiveInHierarchy()) return;
        if (restart) player.Stop();
        player.Play();
    });
    ForEach(mAnimator, [](Animator& animator) {
        if (animator.GetGameObject().IsActiveInHierarchy()) animator.Restart();
    });
    for (Emitter& emitter : mParticleSystem) {
        ParticleSystem* const system = emitter.system.Get();
        if (!system) continue;
        if (restart) system->Clear();
        system->Play();
        // The exchange yields the old flag, so only a system that did not loop by itself is marked
        // for ForgetParts to undo. A second Play finds the flag already on and leaves the mark
        // alone.
        if (mUse.forceLoop && !std::exchange(system->EditSettings().loop, true)) emitter.madeToLoop = true;
    }
    ForEach(mTrailRender, [](TrailRenderer& trail) { trail.Clear(); });
}

void ParticleInstance::Stop() {
    MyFxSetActive(false);
    mUse.playing = false;
}

void ParticleInstance::Pause() {
    ForEachSystem(mParticleSystem, [](ParticleSystem& system) { system.Pause(); });
}

void ParticleInstance::Resume() {
    ForEachSystem(mParticleSystem, [](ParticleSystem& system) { system.Play(); });
}

void ParticleInstance::SetPlaySpeed(float speed) {
    // NaN needs the finite test: it equals nothing, so the comparison alone would let it through.
    if (!std::isfinite(speed) || speed == mUse.playSpeed) return;
    mUse.playSpeed = speed;
    if (mUse.playing) ApplyPlaySpeed();
}

void ParticleInstance::ApplyPlaySpeed() {
    ForEach(mAnimator, [&](Animator& animator) { animator.SetSpeed(mUse.playSpeed); });
    ForEach(mAnimation, [&](ClipPlayer& player) { SetClipSpeed(player, mUse.playSpeed); });
    ForEachSystem(mParticleSystem, [&](ParticleSystem& system) { system.SetPlaybackSpeed(mUse.playSpeed); });
}

float ParticleInstance::LifeTime() {
    // Measured on the first call and then kept in mUse. Six seconds of content at speed 2 give 3;
    // speed 0 is treated as 1 to avoid dividing by zero.
    if (!mUse.maxLifeTime) mUse.maxLifeTime = MeasureLifeTime() / (mUse.playSpeed != 0 ? mUse.playSpeed : 1);
    return *mUse.maxLifeTime;
}

float ParticleInstance::MeasureLifeTime() const {
    // Animators count only when there are neither particle systems nor clip players, and then the
    // first one's current state on layer 0 decides. Otherwise the longest system or default clip
    // does.
    if (mParticleSystem.empty() && mAnimation.empty() && !mAnimator.empty()) {
        const std::optional<AnimatorStateInfo> state = mAnimator[0] ? mAnimator[0]->GetCurrentState(0) : std::nullopt;
        if (!state) BLog::LogWarning("Get Animator length failed !!! fx = {0}", mPSName);
        return state ? state->length : 0;
    }
    float longest = 0;
    ForEachSystem(mParticleSystem,
                  [&](ParticleSystem& system) { longest = std::max(longest, LifeTimeOf(system.GetSettings())); });
    ForEach(mAnimation, [&](ClipPlayer& player) {
        if (const Ref<AnimationClip> clip = player.GetDefaultClip()) longest = std::max(longest, clip->GetLength());
    });
    return longest;
}

void ParticleInstance::SetScale(float scale) {
    if (scale >= kLowestUnitScale && scale <= kHighestUnitScale) return;
    for (const Emitter& emitter : mParticleSystem) {
        // Systems that scale with the hierarchy follow the transform, which FxOwner::SetScale also
        // sets, so enlarging their start size would scale them twice.
        if (!emitter.system || emitter.system->GetSettings().scaling == ParticleScaling::Hierarchy) continue;
        // Starts from the size recorded at collection, so calls don't build up: scale 2 and then 3
        // gives three times the size, not six.
        emitter.system->SetStartSize(emitter.ownStartSize * scale);
    }
    mUse.currentScale = scale;
    mUse.scaled = true;
}

void ParticleInstance::SetLocalScaleForAllChild(Vector3 scale) {
    if (!mObject) return;
    // Multiplies the present scales, so here repeated calls do build up: a factor of 2 applied
    // twice gives 4.
    mObject->ForEachComponentInChildren<Transform>(
        Inactive::Skip, [&](Transform& part) { part.SetLocalScale(part.GetLocalScale() * scale); });
    mUse.scaled = true;
}

void ParticleInstance::SetLightningEffect(const LightningTarget& target, const LightningLook& look) {
    if (!mObject || !mUse.createComplete || mUse.isUsingFakeObject) return;
    // The added renderer joins mRender so that SwitchParts turns it on and off with the rest.
    if (!mObject->GetComponentInChildren<LineRenderer>()) mRender.emplace_back(mObject->AddComponent<LineRenderer>());
    if (!mChainLightingFx) mChainLightingFx = mObject->AddComponent<ChainLightingFx>();
    mChainLightingFx->SetChainTarget(target);
    if (look.segmentFactor > 0) mChainLightingFx->SetChainArg(look);
}

void ParticleInstance::CallLuaSucCallBack() {
    // A UI effect is cast switched off, which must not keep its owner from playing it.
    if (mUse.isUIEffect) mUse.isHide = false;
    // The callback is taken out before it runs, so it fires once, and one that it stores for later
    // isn't overwritten.
    if (const LuaFunction callback = std::exchange(mUse.sucCallBack, {})) callback();
}

void ParticleInstance::LoadResourceComplete() {
    // Only a placeholder is replaced, so a call after the real object has taken over does nothing.
    if (!mUse.isUsingFakeObject || !mObject) return;

    FxManager& manager = FxManager::GetInstance();
    Handle<GameObject> object = manager.GetGameObjectFromPool(mPSPoolName);
    // Cast reads this flag to decide whether parts still need hiding, so it is set before the
    // object is swapped in.
    mUse.reuseFromPool = static_cast<bool>(object);
    if (!object) object = manager.CloneFromTemplate(mPSName);
    // On failure the placeholder stays in place and createComplete isn't set.
    if (!object) return BLog::LogError("Error:Load effect failed! name: {0}", mPSName);

    object->SetLayerWithChildren(mLayer);
    manager.AddFakeGameObjectToPool(ReplaceInstanceObject(object));
    manager.AddActiveParticleCount(*this);
    mUse.createComplete = true;
}

void ParticleInstance::DestroyOrCacheObject() {
    // Stop works through the collected parts, so it has to run before the manager takes the
    // instance back.
    Stop();
    FxManager::GetInstance().DestroyParticleInstance(*this);
}

}  // namespace ferro
