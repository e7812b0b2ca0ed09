/*
 * Times the client's way to its first script call in a process of its own, set against a second,
 * smaller program, and then a quiet frame of the client inside this process. The first benchmark
 * knows that a child has arrived by a text in its output, so that text must match what the child
 * prints. Both hand the client a temporary folder to write to.
 */
#include "app/FirstScene.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Application.h"
#include "support/ChildProcess.h"
#include "support/Frames.h"
#include "support/Measure.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

constexpr double kBytesPerMiB = 1 << 20;

// From the start of the process to the scripts' "start", on a fresh install.
void StartOfTheSample(benchmark::State& state) {
    int64_t ours = 0, baseline = 0;
    // Each run overwrites the variable it is given, so the memory counter compares the last run of
    // each program.
    const auto run = [&](ChildProcess&& program, std::string_view goal, int64_t& memory) {
        if (!program.AwaitOutput(goal)) state.SkipWithError(program.Output().c_str());
        memory = program.GetPeakMemory();
    };
    CompareWithBaseline(
        state,
        [&] {
            // Made anew for each run, as a used folder would no longer be a fresh install. It
            // outlives the child, which is a temporary of the next statement.
            const TempFolder writable;
            run({"ferro-client",
                 {"--package", BuildPath("sample/package"), "--writable", writable.Path(), "--headless", "--step",
                  "0.016"}},
                ": start\n", ours);
        },
        [&] {
            run({"empty-window", {}}, "drawn", baseline);
        });
    state.counters["more_MiB"] = (ours - baseline) / kBytesPerMiB;
}
BENCHMARK(StartOfTheSample)->Iterations(15)->Unit(benchmark::kMillisecond);

// A frame of the running client, with scripts that do nothing in it.
void IdleFrame(benchmark::State& state) {
    static const TempFolder writable;
    Application::Options.packagePath = BuildPath("sample/package");
    Application::Options.writablePath = writable.Path();
    BuildFirstScene();
    // These frames pass before the update function is replaced, so the work of starting up stays
    // out of the timing.
    RunFrames(600);
    LuaScriptMgr::DoString("function idle() end");
    LuaScriptMgr::SetLuaUpdateFun("idle");

    for (auto _ : state) RunFrames(1);
    // The sum over 100 frames, not a value per frame, so an allocation made only now and then
    // still shows.
    state.counters["allocations"] = CountAllocations([] { RunFrames(100); });
}
BENCHMARK(IdleFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ferro
