#pragma once

namespace ferro::test {

/// Puts back, after each test, what tests of the client as a whole change of the process: the environment that
/// started clients read, and what the client root keeps for the whole run; and the steps of the script interface.
void AddAppSteps();

}  // namespace ferro::test
