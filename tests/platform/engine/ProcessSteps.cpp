#include "platform/engine/scene/Probe.h"
#include "support/EngineState.h"
#include "support/ProcessState.h"

namespace ferro {
namespace {

// A test's handler may hold its locals, so it goes before the scene is cleared; the journal is emptied after, since the
// objects of the scene write to it as they go.
const bool registered = [] {
    test::AddEngineSteps();
    test::ProcessState::AfterEachTest("the probes' handler", [] { Probe::OnEvent = nullptr; });
    const test::ProcessState::InLayer last(test::ProcessState::Layer::Last);
    test::ProcessState::AfterEachTest("the probes' journal", [] { Probe::Journal.clear(); });
    return true;
}();

}  // namespace
}  // namespace ferro
