/*
 * Declares the wrappers whose Register functions bind the lighting, reflection and post-processing
 * components to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(CheckSupportStencil);
FERRO_DECLARE_WRAP(ModelLight);
FERRO_DECLARE_WRAP(HDRHelper);
FERRO_DECLARE_WRAP(SceneModelLight);
FERRO_DECLARE_WRAP(SceneModelPointLight);
FERRO_DECLARE_WRAP(BReflection);
FERRO_DECLARE_WRAP(WaterReflection);
FERRO_DECLARE_WRAP(LutMapping);

}  // namespace ferro
