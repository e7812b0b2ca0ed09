/*
 * Declares the wraps for bodies, colliders, ray casts and input.
 */
#pragma once

#include "script_api/Wrap.h"

namespace ferro {

FERRO_DECLARE_WRAP(Rigidbody);
FERRO_DECLARE_WRAP(Input);
FERRO_DECLARE_WRAP(Physics);
FERRO_DECLARE_WRAP(Collider);
FERRO_DECLARE_WRAP(BoxCollider);

}  // namespace ferro
