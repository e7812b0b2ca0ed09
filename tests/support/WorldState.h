#pragma once

namespace ferro::test {

/// Registers the steps that leave the world as a new process finds it after each test: the navigation facade as
/// before the first map. Adds the asset pipeline's steps too. Harmless to call twice.
void AddWorldSteps();

}  // namespace ferro::test
