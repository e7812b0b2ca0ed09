#pragma once

#include <map>
#include <memory>

#include "platform/engine/animation/Rig.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// How one named clip of a ClipPlayer plays.
struct ClipState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    double time = 0;  ///< Seconds into the clip, not wrapped.
    WrapMode wrapMode = WrapMode::Default;
};

/// Plays one clip at a time on its object and the bones below. Its clock stands still while it is disabled.
class ClipPlayer final : public Behaviour {
    FERRO_OBJECT(ClipPlayer, Behaviour);

public:
    /// The default clip. It has a state under its own name.
    Ref<AnimationClip> GetDefaultClip() const { return mDefaultClip; }
    void SetDefaultClip(Ref<AnimationClip> clip) { mDefaultClip = std::move(clip); }
    /// Whether the default clip starts whenever the player is enabled. On at first.
    void SetAutoPlay(bool autoPlay) { mAutoPlay = autoPlay; }
    WrapMode GetWrapMode() const { return mWrapMode; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }

    /// Replaces a clip of that name. Throws MissingObject for no clip.
    void AddClip(const Ref<AnimationClip>& clip, const std::string& name);
    /// Likewise with a cut of the clip (see AnimationClip::Cut).
    void AddClipFrames(const Ref<AnimationClip>& clip, const std::string& name, int firstFrame, int lastFrame,
                       bool addLoopFrame);
    /// These two give none for an unknown name.
    Ref<AnimationClip> GetClip(std::string_view name) const;
    std::shared_ptr<ClipState> GetState(std::string_view name);

    /// False without a default clip.
    bool Play();
    /// Stops any other clip; one that is already playing goes on. Logs and answers false for an unknown name.
    bool PlayClip(std::string_view name);
    /// Stopping rewinds the state and leaves the bones where they are.
    void Stop();
    void StopClip(std::string_view name);
    bool IsPlaying() const { return mPlaying != nullptr; }

    /// Moves the clock on and poses the bones. The engine calls it every frame.
    void Advance(float seconds);

private:
    void OnEnable() override;
    void OnDisable() override;

    WrapMode ResolveWrapMode(const ClipState& state) const;

    Ref<AnimationClip> mDefaultClip;
    std::map<std::string, Ref<AnimationClip>, std::less<>> mClips;
    WrapMode mWrapMode = WrapMode::Default;
    bool mAutoPlay = true;

    std::map<std::string, std::shared_ptr<ClipState>, std::less<>> mStates;
    std::shared_ptr<ClipState> mPlaying;
    Rig mRig;
};

}  // namespace ferro
