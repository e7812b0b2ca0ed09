/*
 * Registers the animation classes with Lua under the names that scripts use. Small free functions
 * adapt the engine calls first: an argument that a script may leave out arrives as an empty
 * optional, and is then ignored, replaced by a default or passed on still empty. Each Register
 * function then lists what its class offers, putting several C++ functions under one script name
 * where a call has several forms.
 */
#include "script_api/engine/AnimationWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace ferro {
namespace {

// A play mode says which other clips stop. The player has one layer, so all of them do.
bool PlayDefault(ClipPlayer& player, std::optional<int> /*playMode*/) {
    return player.Play();
}

bool PlayNamed(ClipPlayer& player, std::string_view name, std::optional<int> /*playMode*/) {
    return player.PlayClip(name);
}

// A missing addLoopFrame counts as false, so a script has to ask for the extra frame.
void AddFrames(ClipPlayer& player, const Ref<AnimationClip>& clip, const std::string& name, int firstFrame,
               int lastFrame, std::optional<bool> addLoopFrame) {
    player.AddClipFrames(clip, name, firstFrame, lastFrame, addLoopFrame.value_or(false));
}

void PlayHash(Animator& animator, int32_t hash, std::optional<int> layer, std::optional<float> normalizedTime) {
    // Only the layer gets its default here. The time is passed on as an optional, so the animator
    // can tell a missing time from an explicit 0.
    animator.PlayByHash(hash, layer.value_or(Animator::kAnyLayer), normalizedTime);
}

void PlayState(Animator& animator, std::string_view name, std::optional<int> layer,
               std::optional<float> normalizedTime) {
    animator.Play(name, layer.value_or(Animator::kAnyLayer), normalizedTime);
}

}  // namespace

void AnimationWrap::Register(LuaState& lua) {
    // Scripts know ClipPlayer as "Animation". The strings are the script interface: renaming a C++
    // function leaves scripts alone, while changing a string breaks those that use it.
    Class<ClipPlayer, Behaviour>(lua, "Animation")
        .Overloads<&ClipPlayer::Stop, &ClipPlayer::StopClip>("Stop")
        .Overloads<&PlayDefault, &PlayNamed>("Play")
        .Overloads<&ClipPlayer::AddClip, &AddFrames>("AddClip")
        .Function<&ClipPlayer::GetClip>("GetClip")
        .New()
        .Indexer<&ClipPlayer::GetState>()
        .Variable<&ClipPlayer::GetWrapMode, &ClipPlayer::SetWrapMode>("wrapMode");
}

void AnimationClipWrap::Register(LuaState& lua) {
    Class<AnimationClip>(lua, "AnimationClip")
        .New()
        .Variable<&AnimationClip::IsLegacy, &AnimationClip::SetLegacy>("legacy");
}

void AnimatorWrap::Register(LuaState& lua) {
    // The two forms of Play differ only in their first argument, an integer hash or a state name.
    Class<Animator, Behaviour>(lua, "Animator")
        .Overloads<&PlayHash, &PlayState>("Play")
        .New()
        .Variable<&Animator::GetCullingMode, &Animator::SetCullingMode>("cullingMode");
}

void SkeletonAnimationWrap::Register(LuaState& lua) {
    // An assignment to animationName goes through SetAnimationName, while loop and timeScale are
    // each bound by a single member that serves both reading and writing.
    Class<SkeletonAnimation, SkeletonRenderer>(lua, "SkeletonAnimation")
        .Variable<&SkeletonAnimation::loop>("loop")
        .Variable<&SkeletonAnimation::timeScale>("timeScale")
        .Variable<&SkeletonAnimation::GetAnimationName, &SkeletonAnimation::SetAnimationName>("animationName");
}

void SkeletonRendererWrap::Register(LuaState& lua) {
    Class<SkeletonRenderer, FerroBehaviour>(lua, "SkeletonRenderer")
        .DelegateConstructor("SkeletonRendererDelegate")
        .DelegateConstructor("InstructionDelegate")
        .Variable<&SkeletonRenderer::GetSpineShader, &SkeletonRenderer::SetSpineShader>("SpineShader");
}

void SpriteMaskInteractionMaterialsWrap::Register(LuaState& lua) {
    Class<SkeletonRenderer::SpriteMaskInteractionMaterials>(lua, "SpriteMaskInteractionMaterials").New();
}

}  // namespace ferro
