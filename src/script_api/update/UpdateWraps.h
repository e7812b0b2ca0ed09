/*
 * Declares the wraps that bind UpdateRes and UILoadPanel to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(UpdateRes);
FERRO_DECLARE_WRAP(UILoadPanel);

}  // namespace ferro
