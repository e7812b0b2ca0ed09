/*
 * Declares the Lua binding wrappers for ModelData, its manager and BlinkObjectCustomFrame.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(ModelData);
FERRO_DECLARE_WRAP(ModelDataManager);
FERRO_DECLARE_WRAP(BlinkObjectCustomFrame);

}  // namespace ferro
