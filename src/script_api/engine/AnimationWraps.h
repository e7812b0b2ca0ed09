/*
 * Declares the wraps for clips, animators and skeleton animations, defined in AnimationWraps.cpp.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(Animation);
FERRO_DECLARE_WRAP(AnimationClip);
FERRO_DECLARE_WRAP(Animator);
FERRO_DECLARE_WRAP(SkeletonAnimation);
FERRO_DECLARE_WRAP(SkeletonRenderer);
FERRO_DECLARE_WRAP(SpriteMaskInteractionMaterials);

}  // namespace ferro
