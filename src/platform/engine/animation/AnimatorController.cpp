/*
 * Controllers hold their layers in one immutable vector behind a shared pointer, so cloning or
 * overriding a controller shares the states instead of copying them. GetClips walks these layers
 * and asks the virtual GetClipOf about each state, which lets the same loop report the
 * replacements of an override controller. An override controller adds only a map from the original
 * clip's instance id to its replacement.
 */
#include "platform/engine/animation/AnimatorController.h"

#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(AnimatorController) {}
FERRO_DESCRIBE(OverrideController) {}

// Bitwise, least significant bit first. The cast to an unsigned byte matters: a negative char
// would otherwise spread its sign over the upper bits. An empty name gives 0.
int32_t HashStateName(std::string_view name) {
    constexpr uint32_t kPolynomial = 0xEDB88320;
    uint32_t remainder = ~0u;
    for (const char letter : name) {
        remainder ^= static_cast<uint8_t>(letter);
        for (int bit = 0; bit < 8; ++bit) remainder = (remainder >> 1) ^ ((remainder & 1) * kPolynomial);
    }
    return static_cast<int32_t>(~remainder);
}

AnimatorController::AnimatorController(std::vector<ControllerLayer> layers)
    : mLayers(std::make_shared<const std::vector<ControllerLayer>>(std::move(layers))) {}

std::vector<Ref<AnimationClip>> AnimatorController::GetClips() const {
    std::vector<Ref<AnimationClip>> clips;
    for (const ControllerLayer& layer : GetLayers()) {
        for (const ControllerState& state : layer.states) {
            Ref<AnimationClip> clip = GetClipOf(state);
            if (clip && std::ranges::find(clips, clip) == clips.end()) clips.push_back(std::move(clip));
        }
    }
    return clips;
}

Ref<Asset> AnimatorController::Clone() const {
    const Ref<AnimatorController> copy = MakeAsset<AnimatorController>();
    copy->SetName(GetName());
    copy->ShareLayersOf(*this);
    return copy;
}

void AnimatorController::OnDestroy() {
    // An empty vector rather than a null pointer, because GetLayers dereferences mLayers without a
    // check.
    mLayers = std::make_shared<const std::vector<ControllerLayer>>();
}

OverrideController::OverrideController(const AnimatorController& base) {
    SetName(base.GetName());
    ShareLayersOf(base);
    // Clone depends on this step to carry the replacements over.
    if (base.Is<OverrideController>()) mReplacements = static_cast<const OverrideController&>(base).mReplacements;
}

bool OverrideController::SetOverride(std::string_view slot, Ref<AnimationClip> clip) {
    bool found = false;
    for (const ControllerLayer& layer : GetLayers()) {
        for (const ControllerState& state : layer.states) {
            if (!state.clip || state.clip->GetName() != slot) continue;
            // Several states may show the same slot, so the clip is copied and the loop goes on. A
            // null clip is stored too, and GetClipOf reads it as no replacement.
            mReplacements[state.clip.GetInstanceId()] = clip;
            found = true;
        }
    }
    return found;
}

Ref<AnimationClip> OverrideController::GetClipOf(const ControllerState& state) const {
    const auto found = mReplacements.find(state.clip.GetInstanceId());
    return found != mReplacements.end() && found->second ? found->second : state.clip;
}

Ref<Asset> OverrideController::Clone() const {
    // The cast selects the constructor that takes a base controller, where the derived type would
    // match a copy constructor better.
    return MakeAsset<OverrideController>(static_cast<const AnimatorController&>(*this));
}

void OverrideController::OnDestroy() {
    AnimatorController::OnDestroy();
    mReplacements.clear();
}

}  // namespace ferro
