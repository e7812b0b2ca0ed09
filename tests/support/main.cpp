#include <gmock/gmock.h>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/ProcessState.h"

// The drivers keep memory until the process ends. They, the video decoder with its counted buffers, and the web server
// library with its function-local statics, synchronise in ways that the thread sanitizer cannot see.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL\nleak:libfontconfig\n";
}

extern "C" const char* __tsan_default_suppressions() {
    return "race:_dri.so\nmutex:_dri.so\ndeadlock:_dri.so\nrace:libopenal\nrace:libavutil\nrace:libcpp-httplib\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    ferro::Application::Options.headless = true;
    ferro::EngineLog::SetVerbose(true);
    ferro::Time::SetStep(1.0 / 60);
    ferro::test::ProcessState::Install();
    const int status = RUN_ALL_TESTS();
    ferro::FrameLoop::Shutdown();
    return status;
}
