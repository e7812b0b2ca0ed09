/*
 * Registers the world steps while the program's static objects are initialised.
 */
#include "support/WorldState.h"

namespace {

const bool registered = (ferro::test::AddWorldSteps(), true);

}  // namespace
