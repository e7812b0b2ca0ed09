/*
 * Declares the wraps for objects, transforms, components, time and the application.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(GameObject);
FERRO_DECLARE_WRAP(Transform);
FERRO_DECLARE_WRAP(Behaviour);
FERRO_DECLARE_WRAP(FerroBehaviour);
FERRO_DECLARE_WRAP(Component);
FERRO_DECLARE_WRAP(Time);
FERRO_DECLARE_WRAP(Application);

}  // namespace ferro
