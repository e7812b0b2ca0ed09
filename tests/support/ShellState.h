#pragma once

namespace ferro::test {

/// Registers the steps that put back what the shell keeps for the process after each test: the settings of the device
/// helpers, the host bridge and the error reports as the program started with them, no error kept for the error window,
/// and no profile recorded. Adds the core's steps too. Harmless to call twice.
void AddShellSteps();

}  // namespace ferro::test
