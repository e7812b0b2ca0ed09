/*
 * Declares the wraps for keyframes, curves, matrices and rectangles.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(Keyframe);
FERRO_DECLARE_WRAP(AnimationCurve);
FERRO_DECLARE_WRAP(Matrix4x4);
FERRO_DECLARE_WRAP(Rect);

}  // namespace ferro
