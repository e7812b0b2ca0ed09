/*
 * Drives clip players, animators and skeletons from Lua on an actor built from a bundle. Spawn
 * writes a clip, a controller, a skeleton and a template with one chosen component, instantiates
 * it and leaves it in the Lua global actor. The tests then call the script interface and read the
 * outcome from the C++ component or from the script's return values. Spawn has to run before any
 * script that uses actor.
 */
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/scene/Template.h"
#include "script_api/ScriptApiTest.h"
#include "support/Bundles.h"
#include "support/Frames.h"

namespace ferro {
namespace {

class AnimationWraps : public ScriptApiTest {
protected:
    Handle<GameObject> Spawn(std::string_view component) {
        const Ref<Bundle> bundle = OpenBundle({
            {"rise.clip.json", R"({"frameRate": 10, "bones": {"": {"position": [[0, 0, 0, 0], [1, 0, 10, 0]]}}})"},
            {"moves.controller.json",
             R"({"layers": [{"states": [{"name": "idle"}, {"name": "rise", "clip": "rise"}]}]})"},
            {"puppet.skeleton.json", R"({"animations": {"wave": {}}})"},
            {"actor.template.json", fmt::format(R"({{"components": [{}]}})", component)},
        });
        const Handle<GameObject> actor = bundle->Load<Template>("actor")->Instantiate();
        Run("actor = FerroEngine.GameObject.Find('actor(Clone)')");
        return actor;
    }
};

TEST_F(AnimationWraps, ScriptsCutAndPlayClips) {
    const Handle<GameObject> actor = Spawn(R"({"type": "ClipPlayer", "clip": "rise", "autoPlay": false})");
    EXPECT_EQ(Run(R"(
        player = actor:GetComponent(FerroEngine.Animation.GetClassType())
        player:AddClip(player:GetClip('rise'), 'top', 5, 8)
        player.wrapMode = 8
        return player:Play(), player:Play(4), player:Play('top', 0), player.this:get('top') ~= nil,
               player.this:get('none'), player:GetClip('top').legacy)"),
              "true true true true nil false");
    // The cut from frame 5 to 8 lasts 0.3 s, so 1 s is far past its end. It holds at frame 8,
    // height 8, and counts as playing until it is stopped.
    RunFrameOf(1);
    EXPECT_NEAR(actor->GetTransform().GetLocalPosition().y, 8, 1e-3);
    EXPECT_TRUE(actor->GetComponent<ClipPlayer>()->IsPlaying());
    Run("player:Stop('top')");
    EXPECT_FALSE(actor->GetComponent<ClipPlayer>()->IsPlaying());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    // A nil clip and a frame range that is reversed and too large for an integer must both be
    // survived; together they log one error.
    Run("player:AddClip(nil, 'x') player:AddClip(player:GetClip('rise'), 'odd', 1e300, -1e300, true) "
        "player:Play('odd')");
    RunFrames(1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AnimationWraps, ScriptsPlayStatesByNameOrHash) {
    const Handle<Animator> animator = Spawn(R"({"type": "Animator", "controller": "moves"})")->GetComponent<Animator>();
    Run("animator = actor:GetComponent(FerroEngine.Animator.GetClassType()) animator:Play('rise', 0, 0.5)");
    // Play takes effect at once: the state is already at half its length with no frame run in
    // between.
    EXPECT_EQ(animator->GetCurrentState(0)->normalizedTime, 0.5f);
    Run(fmt::format("animator:Play({}) animator.cullingMode = 2", HashStateName("idle")));
    EXPECT_EQ(animator->GetCurrentState(0)->name, "idle");
    EXPECT_EQ(animator->GetCullingMode(), AnimatorCulling::CullCompletely);
}

TEST_F(AnimationWraps, ScriptsDriveASkeleton) {
    Spawn(R"({"type": "SkeletonAnimation", "skeleton": "puppet"})");
    // The component is looked up by its base class, yet the script still reaches animationName and
    // the other members of the derived one. The unknown name 'dance' is logged and leaves 'wave'
    // in place.
    EXPECT_EQ(Run(R"(
        local player = actor:GetComponent(Ferro.SkeletonRenderer.GetClassType())
        player.animationName = 'wave'
        player.animationName = 'dance'
        return player.animationName, player.loop, player.timeScale, player.SpineShader,
               SkeletonRenderer.SpriteMaskInteractionMaterials.New() ~= nil,
               Ferro.SkeletonRenderer.InstructionDelegate(print) == nil)"),
              "wave false 1 nil true true");
    EXPECT_TRUE(log.Has("has no animation 'dance'"));
    EXPECT_TRUE(log.Has("not register"));
}

}  // namespace
}  // namespace ferro
