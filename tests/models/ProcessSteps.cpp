/*
 * Calls AddModelsSteps during static initialization; the constant exists to carry that call.
 */
#include "support/ModelsState.h"

namespace {

const bool registered = (ferro::test::AddModelsSteps(), true);

}  // namespace
