#pragma once

namespace ferro::test {

/// Puts back, after each test, what tests of the script interface change: the one script state and what was bound
/// into it.
void AddScriptApiSteps();

}  // namespace ferro::test
