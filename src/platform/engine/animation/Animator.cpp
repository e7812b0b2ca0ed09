/*
 * Runs a controller's states layer by layer and blends their clips into bone poses. Play,
 * PlayByHash and CrossFade only edit the playbacks in mLayers and set mMustPose. Advance then
 * moves the clocks and fades on, and PoseBones feeds the weighted clips to the rig. Layers share
 * their indexes with the controller's, so ResetLayers has to run whenever the controller changes.
 * Culling can skip the posing, or the clocks as well.
 */
#include "platform/engine/animation/Animator.h"

#include "platform/engine/animation/PhaseRoster.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

using Roster = PhaseRoster<Animator, Phase::Animation>;

/// The current state and the strongest remains of fades that were cut short.
constexpr size_t kMostShownStates = 4;
/// How often an unseen animator looks whether its object has got other renderers.
constexpr int kFramesBetweenRendererSearches = 30;

// Playback time accumulates, so a single NaN or infinity would stay in it for good.
float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

FERRO_DESCRIBE(Animator) {
    type.Field<&Animator::mController>("controller")
        .Field<&Animator::mSpeed>("speed")
        .Field<&Animator::mCullingMode>("cullingMode");
}

void Animator::SetController(Ref<AnimatorController> controller) {
    if (controller == mController) return;
    mController = std::move(controller);
    // Reads mController, so the new one must already be in place.
    ResetLayers();
    Rebind();
}

void Animator::SetSpeed(float speed) {
    if (std::isfinite(speed)) mSpeed = speed;
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
    if (const auto address = RequireState(state, layer)) Enter(*address, normalizedTime);
}

void Animator::PlayByHash(int32_t stateHash, int layer, std::optional<float> normalizedTime) {
    if (stateHash == 0) {
        for (int index = 0; index < std::ssize(mLayers); ++index) {
            const Layer* found = layer == kAnyLayer || layer == index ? FindLayer(index) : nullptr;
            // The state's index is copied into the address before Enter overwrites the list it
            // comes from. FindLayer passes over layers without states, which have no front.
            if (found) Enter({static_cast<size_t>(index), found->shown.front().state}, normalizedTime);
        }
    } else if (const auto address = FindState(stateHash, layer)) {
        Enter(*address, normalizedTime);
    } else {
        EngineLog::Warning("The animator of '{}' has no state with the hash {}", GetName(), stateHash);
    }
}

void Animator::CrossFade(std::string_view state, float fadeSeconds, int layer, float startSeconds) {
    const auto address = RequireState(state, layer);
    if (!address) return;
    Playback next{.state = address->state, .weight = 0};
    // Turns seconds into passes: 0.5 seconds into a pass of 2 seconds is 0.25.
    const float start = FiniteOrZero(startSeconds / GetPassSeconds(GetState(address->layer, next)));
    // Zero, negative and NaN durations all switch at once, so fadeSeconds is above 0 wherever
    // AdvanceLayer divides by it.
    if (!(fadeSeconds > 0)) return Enter(*address, start);

    // A request may come before OnCreate has filled the layers.
    if (mLayers.empty()) ResetLayers();
    Layer& target = mLayers[address->layer];
    if (target.next) {
        // Freezes the unfinished fade as a mix whose weights still add up to 1. A lone state with
        // a fade at 0.25 becomes 0.75, and the state that was coming in joins with 0.25.
        for (Playback& playback : target.shown) playback.weight *= 1 - target.next->weight;
        target.shown.push_back(*target.next);
    }
    if (target.shown.size() > kMostShownStates) {
        // The front is left out of the search because it is the state reported as current. It
        // takes over the weight of the one removed, which keeps the sum. Each call adds at most
        // one entry, so removing one is enough.
        const auto weakest =
            std::ranges::min_element(target.shown.begin() + 1, target.shown.end(), {}, &Playback::weight);
        target.shown.front().weight += weakest->weight;
        target.shown.erase(weakest);
    }
    next.normalizedTime = start;
    target.next = next;
    target.fadeSeconds = fadeSeconds;
    mMustPose = true;
}

std::optional<AnimatorStateInfo> Animator::GetCurrentState(int layer) const {
    const Layer* found = FindLayer(layer);
    if (!found) return std::nullopt;
    return Report(layer, found->shown.front());
}

std::optional<AnimatorStateInfo> Animator::GetNextState(int layer) const {
    if (!IsInTransition(layer)) return std::nullopt;
    return Report(layer, *mLayers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    const Layer* found = FindLayer(layer);
    return found && found->next;
}

void Animator::Advance(float seconds) {
    if (!mController) return;
    // The exchange stands first so that each call uses up the request, even when the culling mode
    // would pose anyway. IsSeen, the costly test, is asked last.
    const bool culled = !std::exchange(mMustPose, false) && mCullingMode != AnimatorCulling::AlwaysAnimate && !IsSeen();
    if (culled && mCullingMode == AnimatorCulling::CullCompletely) return;
    // Under CullTransformUpdates the clocks still run, so the pose is up to date once the object
    // is seen again.
    for (size_t index = 0; index < mLayers.size(); ++index) AdvanceLayer(index, FiniteOrZero(seconds * mSpeed));
    if (!culled) PoseBones();
}

void Animator::Rebind() {
    mRig.Rebind();
    mRenderers.clear();
    mFramesUntilRendererSearch = 0;
    mMustPose = true;
}

void Animator::OnCreate() {
    // Layers that an earlier request has filled are kept, or that request would be lost.
    if (mLayers.empty()) ResetLayers();
}

void Animator::OnEnable() {
    Roster::Join(*this);
    Rebind();
}

void Animator::OnDisable() {
    Roster::Leave(*this);
    if (!GetGameObject().IsActiveInHierarchy()) ResetLayers();
}

void Animator::ResetLayers() {
    mLayers.clear();
    if (!mController) return;
    for (const ControllerLayer& layer : mController->GetLayers()) {
        // The default Playback is the first state at time 0 with full weight. A layer without
        // states still gets its entry, so that the indexes match the controller's.
        mLayers.emplace_back().shown.resize(layer.states.empty() ? 0 : 1);
    }
}

const Animator::Layer* Animator::FindLayer(int layer) const {
    const bool exists = mController && layer >= 0 && layer < std::ssize(mLayers) && !mLayers[layer].shown.empty();
    return exists ? &mLayers[layer] : nullptr;
}

std::optional<Animator::StateAddress> Animator::FindState(int32_t hash, int layer) const {
    if (!mController) return std::nullopt;
    const std::span<const ControllerLayer> layers = mController->GetLayers();
    for (size_t index = 0; index < layers.size(); ++index) {
        // Compares signed with unsigned by value, so a negative layer other than kAnyLayer matches
        // none.
        if (layer != kAnyLayer && std::cmp_not_equal(layer, index)) continue;
        const std::vector<ControllerState>& states = layers[index].states;
        for (size_t state = 0; state < states.size(); ++state) {
            if (HashStateName(states[state].name) == hash) return StateAddress{index, state};
        }
    }
    return std::nullopt;
}

std::optional<Animator::StateAddress> Animator::RequireState(std::string_view name, int layer) const {
    const auto address = FindState(HashStateName(name), layer);
    if (!address) EngineLog::Warning("The animator of '{}' has no state '{}' on layer {}", GetName(), name, layer);
    return address;
}

void Animator::Enter(StateAddress address, std::optional<float> normalizedTime) {
    if (mLayers.empty()) ResetLayers();
    Layer& layer = mLayers[address.layer];
    // During a fade the incoming state counts as the one playing. Playing it again without a time
    // ends the fade and keeps its clock.
    const Playback& latest = layer.next ? *layer.next : layer.shown.front();
    // Has to be read before the assign and the reset, which overwrite what `latest` refers to.
    const double timeSoFar = latest.state == address.state ? latest.normalizedTime : 0;
    layer.shown.assign(1, {address.state, normalizedTime ? FiniteOrZero(*normalizedTime) : timeSoFar});
    layer.next.reset();
    mMustPose = true;
}

const ControllerState& Animator::GetState(size_t layer, const Playback& playback) const {
    return mController->GetLayers()[layer].states[playback.state];
}

float Animator::GetPassSeconds(const ControllerState& state) const {
    const Ref<AnimationClip> clip = mController->GetClipOf(state);
    // A clip of 2 seconds at state speed 2 takes 1 second. The fallback of 1 keeps the divisions
    // by this value defined; the animator's own speed is already in the seconds that Advance
    // passes on.
    return clip && clip->GetLength() > 0 ? clip->GetLength() / state.speed : 1;
}

AnimatorStateInfo Animator::Report(size_t layer, const Playback& playback) const {
    const ControllerState& state = GetState(layer, playback);
    return {state.name, static_cast<float>(playback.normalizedTime), GetPassSeconds(state)};
}

void Animator::AdvanceLayer(size_t index, float seconds) {
    const auto advance = [&](Playback& playback) {
        playback.normalizedTime += FiniteOrZero(seconds / GetPassSeconds(GetState(index, playback)));
    };
    Layer& layer = mLayers[index];
    std::ranges::for_each(layer.shown, advance);
    if (!layer.next) return;

    advance(*layer.next);
    // The absolute value lets a fade finish while the animator runs backwards. The seconds are
    // scaled, so at speed 2 a fade of 1 second takes half a second, and at speed 0 it stands
    // still.
    layer.next->weight = Clamp01(layer.next->weight + std::abs(seconds) / layer.fadeSeconds);
    if (layer.next->weight < 1) return;
    // The weight has reached exactly 1 here, so the new single entry keeps the sum of the weights.
    layer.shown.assign(1, *layer.next);
    layer.next.reset();
}

void Animator::PoseBones() {
    // The rig is filled in a fixed order: Begin, the clips of each layer closed by EndLayer, then
    // Apply.
    mRig.Begin();
    for (size_t index = 0; index < mLayers.size(); ++index) {
        const auto add = [&](const Playback& playback, float share) {
            const Ref<AnimationClip> clip = mController->GetClipOf(GetState(index, playback));
            const float weight = playback.weight * share * mController->GetLayers()[index].weight;
            if (!clip || weight <= 0) return;
            const double passes = playback.normalizedTime;
            // A looping clip keeps the part after the whole passes, so 2.25 gives 0.25 and,
            // running backwards, -0.25 gives 0.75. Others hold their first or last pose.
            const double fraction = clip->IsLooping() ? passes - std::floor(passes) : std::clamp(passes, 0.0, 1.0);
            mRig.Add(GetTransform(), *clip, static_cast<float>(fraction * clip->GetLength()), weight);
        };
        const Layer& layer = mLayers[index];
        // Shown weights of 0.75 and 0.25 with a fade at 0.5 add 0.375 and 0.125, and the next
        // state adds the other 0.5.
        for (const Playback& playback : layer.shown) add(playback, layer.next ? 1 - layer.next->weight : 1);
        if (layer.next) add(*layer.next, 1);
        mRig.EndLayer();
    }
    mRig.Apply();
}

bool Animator::IsSeen() {
    const auto anySeen = [this] {
        return std::ranges::any_of(mRenderers, [](Handle<Renderer> one) { return one && one->IsVisible(); });
    };
    if (anySeen()) return true;
    // Counts only the calls in which no known renderer is visible. Rebind sets it to 0, so the
    // first such call after it searches at once.
    if (--mFramesUntilRendererSearch < 0) {
        mFramesUntilRendererSearch = kFramesBetweenRendererSearches;
        mRenderers.clear();
        // Inactive objects are included, so a renderer that is switched on later is already known.
        GetGameObject().ForEachComponentInChildren<Renderer>(Inactive::Include,
                                                             [this](Renderer& one) { mRenderers.emplace_back(one); });
    }
    // Without any renderer the animator moves something else, such as a camera.
    return mRenderers.empty() || anySeen();
}

}  // namespace ferro
