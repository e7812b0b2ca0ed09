/*
 * Registers the core test steps through the initialiser of a file-scope constant.
 */
#include "support/CoreState.h"

namespace {

const bool registered = (ferro::test::AddCoreSteps(), true);

}  // namespace
