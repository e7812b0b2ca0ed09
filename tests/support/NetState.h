#pragma once

namespace ferro::test {

/// Registers the steps that put back what the network layer keeps for the process after each test: no heartbeat runs,
/// the game-server connections are closed, and the settings of the heartbeat, the message codec and the HTTP requests
/// are as the program started with them. Adds the core's steps too. Harmless to call twice.
void AddNetSteps();

}  // namespace ferro::test
