/*
 * Declares the wraps that expose BLog, CommonConst and CookieManager to Lua scripts.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(BLog);
FERRO_DECLARE_WRAP(CommonConst);
FERRO_DECLARE_WRAP(CookieManager);

}  // namespace ferro
