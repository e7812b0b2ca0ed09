/*
 * Registers the UI test steps while static objects are initialised.
 */
#include "support/UiState.h"

namespace {

const bool registered = (ferro::test::AddUiSteps(), true);

}  // namespace
