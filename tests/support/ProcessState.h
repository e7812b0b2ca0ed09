#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ferro::test {

/// What a test changes of the process and must leave as it found it, so that a program runs whole and shuffled.
///
/// Steps run after every test, once its fixture is gone, the last registered first: a program's own folder registers
/// the steps of its layer (a file there with a static `ProcessState::AfterEachTest(...)`), and lower layers' steps are
/// registered by the support library before that. A step must be harmless where the test changed nothing.
class ProcessState {
public:
    using Step = std::function<void()>;

    /// Adds a step; `name` says in a failure which step threw.
    static void AfterEachTest(std::string name, Step restore);

    /// Adds a step that puts a new `T`, as a new process makes it, in the place of the one that `instance` gives.
    template <class T>
    static void Renew(std::string name, T& (*instance)()) {
        AfterEachTest(std::move(name), [instance] { instance() = T(); });
    }

    /// Hands the steps to the test runner; main calls it once, before the tests run.
    static void Install();

    /// Runs every step now, as after a test.
    static void Restore();
};

}  // namespace ferro::test
