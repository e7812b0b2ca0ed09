#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <exception>
#include <utility>
#include <vector>

namespace ferro::test {
namespace {

struct NamedStep {
    std::string name;
    ProcessState::Step restore;
};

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

void ProcessState::AfterEachTest(std::string name, Step restore) {
    Steps().push_back({std::move(name), std::move(restore)});
}

void ProcessState::Install() {
    testing::UnitTest::GetInstance()->listeners().Append(new Restorer);
}

void ProcessState::Restore() {
    const std::vector<NamedStep>& steps = Steps();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        try {
            step->restore();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "putting back " << step->name << " after the test failed: " << error.what();
        }
    }
}

}  // namespace ferro::test
