/*
 * Declares the wraps that bind the navigation classes to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(MapInstance);
FERRO_DECLARE_WRAP(Aoi);
FERRO_DECLARE_WRAP(AStarPoint);
FERRO_DECLARE_WRAP(FWMovement);

}  // namespace ferro
