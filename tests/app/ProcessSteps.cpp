/*
 * Calls `AddAppSteps` during static initialisation, through a constant's initialiser.
 */
#include "support/AppState.h"

namespace {

const bool registered = (ferro::test::AddAppSteps(), true);

}  // namespace
