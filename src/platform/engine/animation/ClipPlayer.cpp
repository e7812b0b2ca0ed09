/*
 * Plays named clips by advancing the clock of one state and posing the rig at the wrapped time. A
 * name leads through GetClip to a clip and through GetState to a lazily made state, which keeps
 * speed, time and wrap mode between plays. mPlaying shares ownership of the current state, and
 * being null means that nothing plays. Advance stops a clip that plays once after showing its last
 * pose.
 */
#include "platform/engine/animation/ClipPlayer.h"

#include "platform/engine/animation/PhaseRoster.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

using Roster = PhaseRoster<ClipPlayer, Phase::Animation>;

// Maps an unbounded time into the clip. With length 2, Loop turns -0.5 into 1.5, since floor
// rounds down, and PingPong turns 3 into 2 - |3 - 2| = 1. The first test also keeps the divisions
// away from a zero period.
double Wrap(double time, double length, WrapMode mode) {
    if (length <= 0) return 0;
    const auto repeat = [time](double period) { return time - std::floor(time / period) * period; };
    if (mode == WrapMode::Loop) return repeat(length);
    if (mode == WrapMode::PingPong) return length - std::abs(repeat(2 * length) - length);
    return std::clamp(time, 0.0, length);
}

}  // namespace

FERRO_DESCRIBE(ClipPlayer) {
    type.Field<&ClipPlayer::mDefaultClip>("clip")
        .Field<&ClipPlayer::mClips>("clips")
        .Field<&ClipPlayer::mWrapMode>("wrapMode")
        .Field<&ClipPlayer::mAutoPlay>("autoPlay");
}

void ClipPlayer::AddClip(const Ref<AnimationClip>& clip, const std::string& name) {
    if (!clip) ThrowMissingObject();
    // Must come before the erase: mPlaying would otherwise keep the old state going with the old
    // clip. The next GetState then makes a fresh state with default speed and time.
    StopClip(name);
    mStates.erase(name);
    mClips[name] = clip;
    mRig.Rebind();
}

void ClipPlayer::AddClipFrames(const Ref<AnimationClip>& clip, const std::string& name, int firstFrame, int lastFrame,
                               bool addLoopFrame) {
    const Ref<AnimationClip> cut = clip->Cut(firstFrame, lastFrame, addLoopFrame);
    // Gives the cut the same name as its key in mClips.
    cut->SetName(name);
    AddClip(cut, name);
}

Ref<AnimationClip> ClipPlayer::GetClip(std::string_view name) const {
    if (const auto found = mClips.find(name); found != mClips.end()) return found->second;
    // An added clip takes precedence over a default clip of the same name.
    return mDefaultClip && mDefaultClip->GetName() == name ? mDefaultClip : nullptr;
}

std::shared_ptr<ClipState> ClipPlayer::GetState(std::string_view name) {
    const Ref<AnimationClip> clip = GetClip(name);
    if (!clip) return nullptr;
    std::shared_ptr<ClipState>& state = mStates[std::string(name)];
    if (!state) state = std::make_shared<ClipState>(ClipState{.name = std::string(name)});
    // Refreshed on each call, as the default clip may have been exchanged since the state was
    // made.
    state->clip = clip;
    return state;
}

bool ClipPlayer::Play() {
    return mDefaultClip && PlayClip(mDefaultClip->GetName());
}

bool ClipPlayer::PlayClip(std::string_view name) {
    std::shared_ptr<ClipState> state = GetState(name);
    if (!state) {
        EngineLog::Error("The clip player of '{}' has no clip '{}'", GetName(), name);
        return false;
    }
    if (state == mPlaying) return true;
    Stop();
    // Backward play from 0 would end at once in Once mode, so it starts at the clip's end. A time
    // that the caller has set is kept.
    if (state->speed < 0 && state->time == 0) state->time = state->clip->GetLength();
    mPlaying = std::move(state);
    return true;
}

void ClipPlayer::Stop() {
    if (const std::shared_ptr<ClipState> stopped = std::exchange(mPlaying, nullptr)) stopped->time = 0;
}

void ClipPlayer::StopClip(std::string_view name) {
    if (mPlaying && mPlaying->name == name) Stop();
}

void ClipPlayer::Advance(float seconds) {
    if (!mPlaying) return;
    ClipState& state = *mPlaying;
    if (!state.clip) return Stop();

    const double step = static_cast<double>(seconds) * state.speed;
    // An infinite or NaN step is dropped, since it would spoil the stored time for good.
    if (std::isfinite(step)) state.time += step;
    const double length = state.clip->GetLength();
    const WrapMode mode = ResolveWrapMode(state);
    mRig.Pose(GetTransform(), *state.clip, static_cast<float>(Wrap(state.time, length, mode)));
    // Tested after posing, so the final frame is shown. With length 1, a time of 1.03 is posed at
    // 1, and then Stop rewinds the state to 0.
    if (mode == WrapMode::Once && (state.speed < 0 ? state.time <= 0 : state.time >= length)) Stop();
}

void ClipPlayer::OnEnable() {
    Roster::Join(*this);
    mRig.Rebind();
    // A clip that survived the disabling goes on from its time instead of starting again.
    if (mAutoPlay && !mPlaying) Play();
}

void ClipPlayer::OnDisable() {
    Roster::Leave(*this);
    // Disabling the component alone keeps the clip and its time; an inactive object rewinds it.
    if (!GetGameObject().IsActiveInHierarchy()) Stop();
}

// The state's mode wins over the player's, and that over the clip's loop flag, so the result is
// never Default. The state must have a clip, which Advance checks first.
WrapMode ClipPlayer::ResolveWrapMode(const ClipState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (mWrapMode != WrapMode::Default) return mWrapMode;
    return state.clip->IsLooping() ? WrapMode::Loop : WrapMode::Once;
}

}  // namespace ferro
