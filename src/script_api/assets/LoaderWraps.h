/*
 * Declares the registrations that LuaBinder calls for the loaders and shaders.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(ShaderManager);
FERRO_DECLARE_WRAP(SyncResLoader);
FERRO_DECLARE_WRAP(AsyncResLoader);
FERRO_DECLARE_WRAP(SpineLoader);

}  // namespace ferro
