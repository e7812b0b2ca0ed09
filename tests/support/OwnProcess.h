#pragma once

#include <functional>

namespace ferro::test {

/// Runs `body` in a new run of this test program that runs only the current test, up to this call, and then `body`.
/// For what a process does once: ending the program, or what holds only until the first window or sound device has
/// opened. Put all of the test inside `body`, since what comes before it runs twice. Its failures fail the test, and so
/// does whatever that run leaves in its temporary folder, which is its own; it removes the test's TempFolders itself.
void InOwnProcess(const std::function<void()>& body);

}  // namespace ferro::test
