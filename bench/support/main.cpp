#include <benchmark/benchmark.h>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/FrameLoop.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ferro::Application::Options.headless = true;
    ferro::Time::SetStep(1.0 / 60);
    benchmark::RunSpecifiedBenchmarks();
    ferro::FrameLoop::Shutdown();
    return 0;
}
