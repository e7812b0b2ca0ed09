/*
 * Declares the wraps whose Register functions bind sprites, textures, atlases and the resource
 * manager to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(UIBasicSprite);
FERRO_DECLARE_WRAP(UISprite);
FERRO_DECLARE_WRAP(UITexture);
FERRO_DECLARE_WRAP(UIAtlas);
FERRO_DECLARE_WRAP(UIExFrameASprite);
FERRO_DECLARE_WRAP(ScrollUVHelper);
FERRO_DECLARE_WRAP(UIResourceManager);

}  // namespace ferro
