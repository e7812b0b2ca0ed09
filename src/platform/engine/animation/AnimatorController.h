#pragma once

#include <map>
#include <memory>
#include <span>

#include "platform/engine/animation/AnimationClip.h"

namespace ferro {

/// The number that stands for a state's name: the CRC-32 of its bytes.
int32_t HashStateName(std::string_view name);

struct ControllerState {
    std::string name;
    Ref<AnimationClip> clip;  ///< May be none.
    float speed = 1;
};

struct ControllerLayer {
    std::vector<ControllerState> states;  ///< The first is where the layer starts.
    float weight = 1;
};

/// What an Animator plays: layers of named states, each showing a clip. A layer covers those before it.
class AnimatorController : public Asset {
    FERRO_OBJECT(AnimatorController, Asset);

public:
    explicit AnimatorController(std::vector<ControllerLayer> layers = {});

    /// They never change while the controller lives.
    std::span<const ControllerLayer> GetLayers() const { return *mLayers; }
    /// The clip that a state of this controller shows now.
    virtual Ref<AnimationClip> GetClipOf(const ControllerState& state) const { return state.clip; }
    /// Those of all states, in their order; each once.
    std::vector<Ref<AnimationClip>> GetClips() const;

    Ref<Asset> Clone() const override;

protected:
    void ShareLayersOf(const AnimatorController& other) { mLayers = other.mLayers; }
    void OnDestroy() override;

private:
    std::shared_ptr<const std::vector<ControllerLayer>> mLayers;
};

/// The states of another controller, with some of their clips replaced. It stays whole when that one is destroyed.
class OverrideController final : public AnimatorController {
    FERRO_OBJECT(OverrideController, AnimatorController);

public:
    /// Starts with the replacements of `base`, if that has any.
    explicit OverrideController(const AnimatorController& base);

    /// Replaces the original clip named `slot`; none puts the original back. Animators that use this controller keep
    /// their state and time. False, and no change, when no state has such a clip.
    bool SetOverride(std::string_view slot, Ref<AnimationClip> clip);

    Ref<AnimationClip> GetClipOf(const ControllerState& state) const override;
    Ref<Asset> Clone() const override;

private:
    void OnDestroy() override;

    std::map<int32_t, Ref<AnimationClip>> mReplacements;  ///< By the id of the original.
};

}  // namespace ferro
