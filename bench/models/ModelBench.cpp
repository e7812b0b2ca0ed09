/*
 * Compares the cost per animated model in a large crowd with that in a small one, and the cost of
 * adding models from the pool with that of adding fresh ones. Both benchmarks fill and clear a
 * ModelCrowd and keep the smallest time per model, which Report turns into counters and a ratio.
 */
#include <chrono>

#include "support/Measure.h"
#include "support/ModelCrowd.h"

namespace ferro {
namespace {

constexpr int kMany = 200;
constexpr int kFew = 20;
constexpr int kFramesARun = 300;

template <class Action>
double Microseconds(const Action& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double ours, double baseline) {
    state.counters["ours_us"] = ours;
    state.counters["baseline_us"] = baseline;
    state.counters["ratio"] = ours / baseline;
}

void FrameOfManyAnimatedModels(benchmark::State& state) {
    ModelCrowd crowd;
    const auto microsecondsAModel = [&](int count) {
        crowd.Clear(false);
        crowd.Add(count);
        for (const Handle<ModelData>& model : crowd.models) {
            model->SetSkinMeshRenderAlwaysUpdate(true);
            model->RegisterAnimCallback("stat", crowd.Script([] {}), AnimCBMode::AnimCBLoop, 1000);
        }
        // Two untimed runs precede the timed one: this one lets the new crowd settle, and the next
        // counts allocations.
        RunFrames(kFramesARun);
        state.counters["allocations"] += static_cast<double>(CountAllocations([] { RunFrames(kFramesARun); }));
        // 300 frames of 200 models make 60,000 model frames, so 120,000 microseconds would give 2.
        return Microseconds([] { RunFrames(kFramesARun); }) / (kFramesARun * count);
    };

    double many = std::numeric_limits<double>::max();
    double few = many;
    for (auto _ : state) {
        few = std::min(few, microsecondsAModel(kFew));
        many = std::min(many, microsecondsAModel(kMany));
    }
    Report(state, many, few);
}
BENCHMARK(FrameOfManyAnimatedModels)->Iterations(5);

void PooledModelAgainstACloned(benchmark::State& state) {
    ModelCrowd crowd;
    double pooled = std::numeric_limits<double>::max();
    double cloned = pooled;
    for (auto _ : state) {
        // The order makes the difference. The crowd starts without kept models, so this call has
        // to clone; Clear(true) then keeps them for the second Add, and Clear(false) drops them
        // before the next iteration.
        cloned = std::min(cloned, Microseconds([&] { crowd.Add(kFew); }) / kFew);
        crowd.Clear(true);
        pooled = std::min(pooled, Microseconds([&] { crowd.Add(kFew); }) / kFew);
        crowd.Clear(false);
    }
    Report(state, pooled, cloned);
}
BENCHMARK(PooledModelAgainstACloned)->Iterations(100);

}  // namespace
}  // namespace ferro
