/*
 * Declares the wraps that bind BlurScreen and GameUIManager to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(BlurScreen);
FERRO_DECLARE_WRAP(GameUIManager);

}  // namespace ferro
