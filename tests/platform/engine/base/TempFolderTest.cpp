#include <gmock/gmock.h>

#include <cstdlib>

#include "support/OwnProcess.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

// What comes before a test's own process is made again there, and that process ends without unwinding it, whether the
// test returns or ends the program itself; InOwnProcess fails the test for whatever that process leaves behind.
TEST(TempFolder, GoesWithAProcessThatEndsWithoutUnwinding) {
    const TempFolder before;
    before.Write("kept", "");
    test::InOwnProcess([] { const TempFolder inside; });
    test::InOwnProcess([] {
        static const TempFolder kept;
        const TempFolder inside;
        std::exit(0);
    });
    EXPECT_TRUE(before.Has("kept"));
}

}  // namespace
}  // namespace ferro
