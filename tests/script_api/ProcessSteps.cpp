/*
 * Calls AddScriptApiSteps() during static initialization; the constant only carries the call.
 */
#include "support/ScriptApiState.h"

namespace {

const bool registered = (ferro::test::AddScriptApiSteps(), true);

}  // namespace
