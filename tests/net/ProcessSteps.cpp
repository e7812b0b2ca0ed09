/*
 * Registers the net steps during static initialisation, before main starts.
 */
#include "support/NetState.h"

namespace {

const bool registered = (ferro::test::AddNetSteps(), true);

}  // namespace
