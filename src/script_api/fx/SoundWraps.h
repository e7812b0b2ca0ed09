/*
 * Declares the Lua binding wrappers for soundManager and its nested ClipData.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(soundManager);
FERRO_DECLARE_WRAP(soundManager_ClipData);

}  // namespace ferro
