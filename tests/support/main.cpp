#include <gmock/gmock.h>

#include "platform/engine/scene/FrameLoop.h"
#include "support/EngineState.h"
#include "support/ProcessState.h"
#include "support/TempFolder.h"

// The drivers keep memory until the process ends. They, the video decoder with its counted buffers and its frame
// threads (which hand over their state through atomics built without the sanitizer), and the web server library with
// its function-local statics, synchronise in ways that the thread sanitizer cannot see.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL\nleak:libfontconfig\n";
}

extern "C" const char* __tsan_default_suppressions() {
    return "race:_dri.so\nmutex:_dri.so\ndeadlock:_dri.so\nrace:libopenal\nrace:libavutil\nrace:libavcodec\n"
           "race:libcpp-httplib\n";
}

int main(int argc, char** argv) {
    ferro::KeepTheSoundLibraryOutOfTheTemporaryFolder();
    // A test that must have a process of its own gets a new run of the program; a fork would copy the locks of the
    // workers and of the graphics driver in whatever state they are.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    ferro::test::PrepareEngine();
    ferro::test::AddEngineSteps();
    ferro::test::ProcessState::Install();
    const int status = RUN_ALL_TESTS();
    ferro::FrameLoop::Shutdown();
    return status;
}
