/*
 * Declares the Lua binding wrappers for the networking and HTTP classes.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(Protocal);
FERRO_DECLARE_WRAP(UploadFile);
FERRO_DECLARE_WRAP(NetManager);
FERRO_DECLARE_WRAP(HttpManager);
FERRO_DECLARE_WRAP(HeartbeatThread);

}  // namespace ferro
