#include "support/OwnProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ferro::test {
namespace {

// In the new run the test's failures are not printed; what it writes to standard error is, under the parent's.
[[noreturn]] void EndWithTheFailures() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
    }
    std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
    // The quick exit skips the check that the end of the program would make; a leak ends the run with its report.
    __lsan_do_leak_check();
#endif
    std::_Exit(result.Failed() ? 1 : 0);
}

}  // namespace

void InOwnProcess(const std::function<void()>& body) {
    EXPECT_EXIT(
        {
            body();
            EndWithTheFailures();
        },
        testing::ExitedWithCode(0), "")
        << "in the test's own process";
}

}  // namespace ferro::test
