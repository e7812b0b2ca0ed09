/*
 * Registers the tweens and two HUD components with Lua, so that scripts can start and tune them by
 * name. Each Register builds one Class entry that names its C++ base, and what the tweens have in
 * common is registered once, on UITweener. The "begin" of HUDText has five overloads: the shorter
 * ones fill in empty curves and pass the call on, until BeginInFull packs the curves into one list
 * for HUDText::begin. BeginAgain skips that path and passes on the object alone.
 */
#include "script_api/ui/TweenWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/render/Camera.h"
#include "ui/tween/CameraTweens.h"
#include "ui/tween/TransformTweens.h"
#include "ui/tween/WidgetTweens.h"
#include "ui/widgets/HUDText.h"
#include "ui/widgets/UIFollowTarget.h"

namespace ferro {
namespace {

using Curve = HUDText::Curve;

// Takes neither duration, curves nor callback from the script, so what is played is up to the
// one-argument HUDText::begin.
Handle<HUDText> BeginAgain(GameObject& object) {
    return HUDText::begin(object);
}

// All longer forms end here. The eleven curves share one type, so two of them swapped here or in a
// caller would still compile and animate the wrong property.
Handle<HUDText> BeginInFull(GameObject& object, float duration, Curve x, Curve y, Curve z, Curve xScale, Curve yScale,
                            Curve zScale, Curve xRotation, Curve yRotation, Curve zRotation, Curve alpha,
                            Curve cameraScale, LuaFunction callback) {
    // The list keeps the order of the parameters: position, scale, rotation, alpha, camera scale.
    return HUDText::begin(object, duration,
                          {x, y, z, xScale, yScale, zScale, xRotation, yRotation, zRotation, alpha, cameraScale},
                          callback);
}

Handle<HUDText> BeginInSpace(GameObject& object, float duration, Curve x, Curve y, Curve z, Curve scale,
                             Curve xRotation, Curve yRotation, Curve zRotation, Curve alpha, LuaFunction callback) {
    // The one scale curve is passed three times, for x, y and z, which scales the text evenly. The
    // empty curve after alpha stands in the place of the camera scale.
    return BeginInFull(object, duration, x, y, z, scale, scale, scale, xRotation, yRotation, zRotation, alpha, {},
                       callback);
}

Handle<HUDText> BeginFlat(GameObject& object, float duration, Curve x, Curve y, Curve scale, Curve alpha,
                          LuaFunction callback) {
    // The empty curves are z and the three rotations. The scale still reaches all three axes
    // through BeginInSpace.
    return BeginInSpace(object, duration, x, y, {}, scale, {}, {}, {}, alpha, callback);
}

Handle<HUDText> BeginWithCamera(GameObject& object, float duration, Curve x, Curve y, Curve cameraScale,
                                LuaFunction callback) {
    // Eight empty curves fill the places of z, three scales, three rotations and alpha. Their
    // number matters, as one more or fewer would move cameraScale out of the eleventh place.
    return BeginInFull(object, duration, x, y, {}, {}, {}, {}, {}, {}, {}, {}, cameraScale, callback);
}

/// Without an argument it plays forwards.
void Play(UITweener& tween, std::optional<bool> forward) {
    // An explicit false is a value and is passed on, so only an absent argument becomes true.
    tween.Play(forward.value_or(true));
}

}  // namespace

// "Play" is bound to the free function above, which makes its argument optional for scripts; the
// other functions are bound straight to the members.
void UITweenerWrap::Register(LuaState& lua) {
    Class<UITweener, FerroBehaviour>(lua, "UITweener")
        .Function<&UITweener::PlayForward>("PlayForward")
        .Function<&UITweener::PlayReverse>("PlayReverse")
        .Function<&Play>("Play")
        .Function<&UITweener::ResetToBeginning>("ResetToBeginning")
        .Variable<&UITweener::method>("method")
        .Variable<&UITweener::style>("style")
        .Variable<&UITweener::animationCurve>("animationCurve")
        .Variable<&UITweener::ignoreTimeScale>("ignoreTimeScale")
        .Variable<&UITweener::delay>("delay")
        .Variable<&UITweener::duration>("duration")
        .Variable<&UITweener::onFinishedCallBack>("onFinishedCallBack");
}

void TweenAlphaWrap::Register(LuaState& lua) {
    Class<TweenAlpha, UITweener>(lua, "TweenAlpha")
        .Function<&TweenAlpha::Begin>("Begin")
        .Variable<&TweenAlpha::from>("from")
        .Variable<&TweenAlpha::to>("to");
}

// Registers no "from" or "to", unlike TweenAlpha, so the colours are given through Begin.
void TweenColorWrap::Register(LuaState& lua) {
    Class<TweenColor, UITweener>(lua, "TweenColor").Function<&TweenColor::Begin>("Begin");
}

// Adds no members of its own; the entry gives scripts the type and its link to UITweener.
void TweenFOVWrap::Register(LuaState& lua) {
    Class<TweenFOV, UITweener>(lua, "TweenFOV");
}

void TweenOrthoSizeWrap::Register(LuaState& lua) {
    Class<TweenOrthoSize, UITweener>(lua, "TweenOrthoSize")
        .Function<&TweenOrthoSize::Begin>("Begin")
        .Variable<&TweenOrthoSize::from>("from")
        .Variable<&TweenOrthoSize::to>("to");
}

void TweenPositionWrap::Register(LuaState& lua) {
    Class<TweenPosition, UITweener>(lua, "TweenPosition")
        .Function<&TweenPosition::Begin>("Begin")
        .Variable<&TweenPosition::from>("from")
        .Variable<&TweenPosition::to>("to");
}

// Has the two end values but no "Begin" entry.
void TweenRotationWrap::Register(LuaState& lua) {
    Class<TweenRotation, UITweener>(lua, "TweenRotation")
        .Variable<&TweenRotation::from>("from")
        .Variable<&TweenRotation::to>("to");
}

void TweenScaleWrap::Register(LuaState& lua) {
    Class<TweenScale, UITweener>(lua, "TweenScale")
        .Function<&TweenScale::Begin>("Begin")
        .Variable<&TweenScale::from>("from")
        .Variable<&TweenScale::to>("to");
}

// The five forms of "begin" take 1, 6, 7, 11 and 14 parameters in the order listed. A new form
// with one of these counts could be told apart by its argument types only.
void HUDTextWrap::Register(LuaState& lua) {
    Class<HUDText, FerroBehaviour>(lua, "HUDText")
        .Function<&HUDText::Restart>("Restart")
        .Overloads<&BeginAgain, &BeginWithCamera, &BeginFlat, &BeginInSpace, &BeginInFull>("begin")
        .Function<&HUDText::stop>("stop")
        .Variable<&HUDText::animationName>("animationName")
        .Variable<&HUDText::animationStartTime>("animationStartTime");
}

void UIFollowTargetWrap::Register(LuaState& lua) {
    Class<UIFollowTarget, FerroBehaviour>(lua, "UIFollowTarget")
        .Function<&UIFollowTarget::Create>("Create")
        .Function<&UIFollowTarget::SetGameCamera>("SetGameCamera")
        .Variable<&UIFollowTarget::target>("target");
}

}  // namespace ferro
