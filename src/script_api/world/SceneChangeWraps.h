/*
 * Declares the wraps that bind the scene change classes to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(SceneLoadHelper);
FERRO_DECLARE_WRAP(TerrainHelper);
FERRO_DECLARE_WRAP(Scene2DEffectManager);

}  // namespace ferro
