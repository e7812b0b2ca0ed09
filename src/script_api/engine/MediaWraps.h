/*
 * Declares the wraps for audio and video classes, defined in MediaWraps.cpp.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(AudioSource);
FERRO_DECLARE_WRAP(AudioClip);
FERRO_DECLARE_WRAP(AudioBehaviour);
FERRO_DECLARE_WRAP(VideoPlayer);

}  // namespace ferro
