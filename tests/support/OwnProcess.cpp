#include "support/OwnProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/TempFolder.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ferro::test {
namespace {

/// Sets an environment variable for as long as it stands; the new run of the program is started with it.
class VariableWhileStanding {
public:
    VariableWhileStanding(const char* name, const std::string& value) : mName(name) {
        if (const char* before = std::getenv(name)) mBefore = before;
        setenv(name, value.c_str(), 1);
    }
    VariableWhileStanding(const VariableWhileStanding&) = delete;
    ~VariableWhileStanding() { mBefore ? setenv(mName, mBefore->c_str(), 1) : unsetenv(mName); }

private:
    const char* mName;
    std::optional<std::string> mBefore;
};

// In the new run the test's failures are not printed; what it writes to standard error is, under the parent's.
[[noreturn]] void EndWithTheFailures() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
    }
    std::fflush(nullptr);
    TempFolder::RemoveAll();
#ifdef __SANITIZE_ADDRESS__
    // The quick exit skips the check that the end of the program would make; a leak ends the run with its report.
    __lsan_do_leak_check();
#endif
    std::_Exit(result.Failed() ? 1 : 0);
}

}  // namespace

void InOwnProcess(const std::function<void()>& body) {
    // The new run has a temporary folder of its own, so that what it leaves there is seen, and goes with this one even
    // when that run crashed. The new run comes here too, and already has it.
    std::optional<TempFolder> temporary;
    std::optional<VariableWhileStanding> variable;
    if (!testing::internal::InDeathTestChild()) variable.emplace("TMPDIR", temporary.emplace().Path());
    EXPECT_EXIT(
        {
            body();
            EndWithTheFailures();
        },
        testing::ExitedWithCode(0), "")
        << "in the test's own process";
    variable.reset();
    if (temporary && !testing::Test::HasFailure()) {
        EXPECT_EQ(temporary->Listing(), "") << "left in the temporary folder by the test's own process";
    }
}

}  // namespace ferro::test
