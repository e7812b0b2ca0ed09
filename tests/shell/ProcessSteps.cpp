#include "support/ShellState.h"

namespace {

const bool registered = (ferro::test::AddShellSteps(), true);

}  // namespace
