#pragma once

#include <optional>

#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/animation/Rig.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class Renderer;

/// What an animator saves while no camera sees any renderer of its object.
enum class AnimatorCulling { AlwaysAnimate = 0, CullTransformUpdates = 1, CullCompletely = 2 };

struct AnimatorStateInfo {
    std::string name;
    /// 1 at the end of the clip. It goes on counting, also for a clip that does not loop.
    float normalizedTime = 0;
    /// The seconds that one pass takes at the state's own speed; 1 without a clip, or with an empty one.
    float length = 0;
};

/// Plays the states of a controller on its object and the bones below. A request changes the state at once and the
/// bones at the next Advance. Disabling the animator holds its states; deactivating its object resets them.
class Animator final : public Behaviour {
    FERRO_OBJECT(Animator, Behaviour);

public:
    /// As a layer: the first one that has the state.
    static constexpr int kAnyLayer = -1;

    Ref<AnimatorController> GetController() const { return mController; }
    /// Another controller starts from its first states.
    void SetController(Ref<AnimatorController> controller);
    float GetSpeed() const { return mSpeed; }
    /// Ignores what is not finite.
    void SetSpeed(float speed);
    AnimatorCulling GetCullingMode() const { return mCullingMode; }
    void SetCullingMode(AnimatorCulling mode) { mCullingMode = mode; }

    /// Ends any fade on the layer. Without a time, a state that is already playing goes on, and another starts from 0.
    /// A state that does not exist is logged as a warning.
    void Play(std::string_view state, int layer = kAnyLayer, std::optional<float> normalizedTime = {});
    /// The same by HashStateName. 0 stands for the current state: of every layer, with kAnyLayer.
    void PlayByHash(int32_t stateHash, int layer = kAnyLayer, std::optional<float> normalizedTime = {});
    /// Starts the current state of every layer again.
    void Restart() { PlayByHash(0, kAnyLayer, 0.f); }
    /// Fades from what the layer shows, a fade under way included, into the state, which starts `startSeconds` in.
    void CrossFade(std::string_view state, float fadeSeconds, int layer = kAnyLayer, float startSeconds = 0);

    /// During a fade, the state that it leaves. None without a controller or without that layer.
    std::optional<AnimatorStateInfo> GetCurrentState(int layer) const;
    /// The state being faded into; none outside a fade.
    std::optional<AnimatorStateInfo> GetNextState(int layer) const;
    bool IsInTransition(int layer) const;

    /// Moves the clock on and poses the bones; the engine calls it every frame. The first call after a request always
    /// poses, whatever the culling mode, so Advance(0) shows a state at once.
    void Advance(float seconds);
    /// Matches the clips to the bones anew, for when those have changed.
    void Rebind();

private:
    struct Playback {
        size_t state = 0;
        double normalizedTime = 0;
        float weight = 1;
    };

    struct Layer {
        /// The current state, and behind it those of fades that were cut short. Their weights add up to 1.
        std::vector<Playback> shown;
        std::optional<Playback> next;  ///< Its weight is the progress of the fade.
        float fadeSeconds = 0;
    };

    struct StateAddress {
        size_t layer, state;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void ResetLayers();
    const Layer* FindLayer(int layer) const;
    std::optional<StateAddress> FindState(int32_t hash, int layer) const;
    std::optional<StateAddress> RequireState(std::string_view name, int layer) const;
    void Enter(StateAddress address, std::optional<float> normalizedTime);
    const ControllerState& GetState(size_t layer, const Playback& playback) const;
    float GetPassSeconds(const ControllerState& state) const;
    AnimatorStateInfo Report(size_t layer, const Playback& playback) const;

    void AdvanceLayer(size_t index, float seconds);
    void PoseBones();
    bool IsSeen();

    Ref<AnimatorController> mController;
    float mSpeed = 1;
    AnimatorCulling mCullingMode = AnimatorCulling::AlwaysAnimate;

    std::vector<Layer> mLayers;
    Rig mRig;
    bool mMustPose = true;
    std::vector<Handle<Renderer>> mRenderers;
    int mFramesUntilRendererSearch = 0;
};

}  // namespace ferro
