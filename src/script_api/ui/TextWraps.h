/*
 * Declares the wraps whose Register functions bind labels, inputs and letter tweens to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(AnimationProperties);
FERRO_DECLARE_WRAP(TweenLetters);
FERRO_DECLARE_WRAP(UIInput);
FERRO_DECLARE_WRAP(UILabel);
FERRO_DECLARE_WRAP(UIRichlabel);
FERRO_DECLARE_WRAP(WexoText);

}  // namespace ferro
