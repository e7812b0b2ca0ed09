#pragma once

namespace ferro::test {

/// Puts back after each test what tests of effects, lighting and sound change of the process: the effect and sound
/// managers, the sounds found broken and the switches of the effects layer. Adds the UI's steps too. Idempotent.
void AddFxSteps();

}  // namespace ferro::test
