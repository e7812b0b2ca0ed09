#pragma once

namespace ferro::test {

/// Puts back after each test what tests of the UI layer change of the process: the locator's hooks, the toolkit's
/// switches, hooks and tunings, and the fonts it has loaded or been told to use. Adds the core's and the shell's
/// steps too. Idempotent.
void AddUiSteps();

}  // namespace ferro::test
