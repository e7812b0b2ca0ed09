#include "support/FxState.h"

namespace {

const bool registered = (ferro::test::AddFxSteps(), true);

}  // namespace
