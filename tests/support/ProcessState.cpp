#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <exception>
#include <utility>
#include <vector>

namespace ferro::test {
namespace {

struct NamedStep {
    ProcessState::Layer layer;
    std::string name;
    ProcessState::Step restore;
};

ProcessState::Layer gAdding = ProcessState::Layer::Program;

// Steps are registered from static initialisers of other files, so the list must exist before any of them runs.
std::vector<NamedStep>& Steps() {
    static std::vector<NamedStep> steps;
    return steps;
}

class Restorer : public testing::EmptyTestEventListener {
    // Called once the test's fixture is destroyed, so nothing of the test holds on to what is put back.
    void OnTestEnd(const testing::TestInfo&) override { ProcessState::Restore(); }
};

}  // namespace

ProcessState::InLayer::InLayer(Layer layer) : mOuter(std::exchange(gAdding, layer)) {}

ProcessState::InLayer::~InLayer() {
    gAdding = mOuter;
}

void ProcessState::AfterEachTest(std::string name, Step restore) {
    Steps().push_back({gAdding, std::move(name), std::move(restore)});
}

void ProcessState::Install() {
    testing::UnitTest::GetInstance()->listeners().Append(new Restorer);
}

void ProcessState::Restore() {
    const std::vector<NamedStep>& steps = Steps();
    for (int layer = 0; layer <= static_cast<int>(Layer::Last); ++layer) {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (static_cast<int>(step->layer) != layer) continue;
            try {
                step->restore();
            } catch (const std::exception& error) {
                ADD_FAILURE() << "putting back " << step->name << " after the test failed: " << error.what();
            }
        }
    }
}

}  // namespace ferro::test
