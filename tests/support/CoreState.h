#pragma once

namespace ferro::test {

/// Registers the steps that put back what the core keeps for the process after each test: the settings of its classes
/// as the program started with them, the hooks of the log and of the script loader, the text cipher, the client
/// root's own values, and the script host, which each test finds new. Adds the engine's steps too. Harmless to call
/// twice.
void AddCoreSteps();

/// Ends the script state, with what lived as long as it; the next use of the script host makes a new one, as at the
/// start of the program.
void RenewScriptState();

}  // namespace ferro::test
