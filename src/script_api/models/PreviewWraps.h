/*
 * Declares the Lua binding wrappers for AvatarManager and MyAvatar.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(AvatarManager);
FERRO_DECLARE_WRAP(MyAvatar);

}  // namespace ferro
