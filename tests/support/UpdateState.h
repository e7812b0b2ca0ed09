#pragma once

namespace ferro::test {

/// Registers the steps that leave the update as a new process finds it after each test: the resource service with no
/// lists, requests or databases, no batch download, the update controller not yet built and the update screen's script
/// not yet run. Adds the network's steps too. Harmless to call twice.
void AddUpdateSteps();

}  // namespace ferro::test
