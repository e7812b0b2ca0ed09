/*
 * Calls AddUpdateSteps during static initialization; the constant itself is just true.
 */
#include "support/UpdateState.h"

namespace {

const bool registered = (ferro::test::AddUpdateSteps(), true);

}  // namespace
