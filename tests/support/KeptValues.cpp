#include "support/KeptValues.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/ProcessState.h"

namespace ferro::test {
namespace {

// Statics of other files may not be initialised yet when a static initialiser registers them, so their values are
// taken when the tests begin.
class Taker : public testing::Environment {
public:
    void SetUp() override {
        if (std::exchange(taken, true)) return;
        for (const auto& take : takes) take();
    }

    std::vector<std::function<void()>> takes;
    bool taken = false;
};

Taker& TheTaker() {
    static Taker& taker = *[] {
        auto* made = new Taker;
        testing::AddGlobalTestEnvironment(made);
        return made;
    }();
    return taker;
}

}  // namespace

void KeptValues::Add(std::string name, std::function<void()> take, std::function<void()> restore) {
    TheTaker().takes.push_back(std::move(take));
    ProcessState::AfterEachTest(std::move(name), std::move(restore));
}

}  // namespace ferro::test
