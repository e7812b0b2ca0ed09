/*
 * Declares the wraps for the tween classes, HUDText and UIFollowTarget, whose Register functions
 * bind them to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(UITweener);
FERRO_DECLARE_WRAP(TweenAlpha);
FERRO_DECLARE_WRAP(TweenColor);
FERRO_DECLARE_WRAP(TweenFOV);
FERRO_DECLARE_WRAP(TweenOrthoSize);
FERRO_DECLARE_WRAP(TweenPosition);
FERRO_DECLARE_WRAP(TweenRotation);
FERRO_DECLARE_WRAP(TweenScale);
FERRO_DECLARE_WRAP(HUDText);
FERRO_DECLARE_WRAP(UIFollowTarget);

}  // namespace ferro
