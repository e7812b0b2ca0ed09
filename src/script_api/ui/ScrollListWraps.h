/*
 * Declares the wrap whose Register binds UIScrollViewSystem to Lua.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(UIScrollViewSystem);

}  // namespace ferro
