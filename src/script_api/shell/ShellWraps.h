/*
 * Declares one wrap per shell class; a class such as Util gets a UtilWrap whose Register takes the
 * LuaState.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(TDevice);
FERRO_DECLARE_WRAP(NoticePush);
FERRO_DECLARE_WRAP(ImagePicker);
FERRO_DECLARE_WRAP(SoundRecorder);
FERRO_DECLARE_WRAP(StatHelper);
FERRO_DECLARE_WRAP(PlatformSDK);
FERRO_DECLARE_WRAP(CSSleepManager);
FERRO_DECLARE_WRAP(WXHelper);
FERRO_DECLARE_WRAP(CameraExtensions);
FERRO_DECLARE_WRAP(Util);

}  // namespace ferro
