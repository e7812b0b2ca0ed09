#pragma once

namespace ferro::test {

/// Puts back after each test what tests of characters and models change of the process. Adds the effects' steps too.
/// Idempotent.
void AddModelsSteps();

}  // namespace ferro::test
