#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/base/Immortal.h"

namespace ferro::test {

/// What a test changes of the process and must leave as it found it, so that a program runs whole and shuffled.
///
/// Steps run after every test, once its fixture is gone. The engine's live in `tests/support/EngineState.cpp`, which
/// every program links. Each layer above it that keeps anything for the process has its steps in
/// `tests/support/<Layer>State.cpp`, in a library that only the programs of that layer and above link
/// (tests/CMakeLists.txt), and the folder of its program has a `ProcessSteps.cpp` whose static initialiser adds them,
/// with those of the layers below and any of the program's own (the engine's program has one for its own). They run in
/// the order of `Layer`, whatever the order of adding; within a layer the last added runs first. A step must be
/// harmless where the test changed nothing.
class ProcessState {
public:
    using Step = std::function<void()>;

    /// In the order in which their steps run: the program's own first, then the layers from the top down, while the
    /// scene is still whole; then the engine's, which end the scene; and last what must outlive it, as the script
    /// state outlives the objects that scripts hold when the client quits.
    enum class Layer { Program, App, ScriptApi, World, Models, Fx, Ui, Assets, Update, Shell, Net, Core, Engine, Last };

    /// Steps added while this lives belong to `layer`; outside of one, to the program.
    class InLayer {
    public:
        explicit InLayer(Layer layer);
        InLayer(const InLayer&) = delete;
        ~InLayer();

    private:
        Layer mOuter;
    };

    /// Adds a step; `name` says in a failure which step threw.
    static void AfterEachTest(std::string name, Step restore);

    /// Adds a step that puts a new `T`, as a new process makes it, in the place of the one that `instance` gives.
    template <class T>
    static void RenewAfterEachTest(std::string name, T& (*instance)()) {
        AfterEachTest(std::move(name), [instance] { instance() = T(); });
    }

    /// Empties the slot in which the runtime keeps a shared object, `Immortal<Holder>()`, so that its next use makes a
    /// new one, as at the start of the program.
    template <class Holder>
    static void Renew() {
        Immortal<Holder>() = Holder();
    }

    /// Adds a step that does so.
    template <class Holder>
    static void RenewAfterEachTest(std::string name) {
        AfterEachTest(std::move(name), Renew<Holder>);
    }

    /// Hands the steps to the test runner; main calls it once, before the tests run.
    static void Install();

    /// Runs every step now, as after a test.
    static void Restore();
};

}  // namespace ferro::test
